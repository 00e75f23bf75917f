/*
 * Works out the young of a pairing from the sire's and dam's genotypes as rows of named outcomes
 * with chances, and turns those rows into an egg forecast. work writes both parents canonically,
 * gathers their notes, asks Punnett for each parent's genes and, locus by locus in ascending
 * order, for the look classes of the young. Genes not tied to sex are shared by both sexes;
 * sex-linked ones are worked per sex, each sex weighted by the share of its young that hatch.
 * combineClasses multiplies out one class per gene into names built with TraitText, merging equal
 * names, and the rows are sorted most likely first.
 */
#include "PairingCross.h"

#include "Punnett.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace tovan::genetics {

// Only rows of a single sex get a suffix; Any rows are the bare name.
QString OutcomeRow::label() const {
    switch (sex) {
    case OffspringSex::Male:
        return name + QStringLiteral(" (male)");
    case OffspringSex::Female:
        return name + QStringLiteral(" (female)");
    case OffspringSex::Any:
        break;
    }
    return name;
}

namespace PairingCross {

namespace {

struct GeneClasses {
    int locus;
    QList<Punnett::LookClass> classes;
};

// Every combination of one class per gene, named and multiplied out.
void combineClasses(const GeneSet& genes, const QList<GeneClasses>& perGene, const QStringList& possible,
                    OffspringSex sex, const Fraction& weight, QList<OutcomeRow>& rows) {
    // Rows of the same sex already present are indexed by name, so combinations that reach one
    // name, in this call or an earlier one for that sex, add their chances into one row.
    QHash<QString, int> byName;
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).sex == sex)
            byName.insert(rows.at(i).name, i);
    // One class index per gene, advanced like an odometer with the last gene fastest: with 2 and 3
    // classes it visits (0,0), (0,1), (0,2), (1,0) and so on, six in all. With no genes the loop
    // runs once, at chance weight.
    QList<int> at(perGene.size(), 0);
    for (;;) {
        Fraction chance = weight;
        TraitText text;
        for (int g = 0; g < perGene.size(); ++g) {
            const Punnett::LookClass& c = perGene.at(g).classes.at(at.at(g));
            const GeneSet::Locus& locus = genes.loci().at(perGene.at(g).locus);
            chance = chance * c.chance;
            if (!c.visual.isEmpty())
                text.visual(c.rank, c.visual);
            for (const auto& [allele, carried] : c.hets)
                text.het(genes.rank(locus.allele(allele).morph), locus.allele(allele).morph, carried);
        }
        // Both are taken before the possibles are added, so a combination with only possible
        // traits is named "Normal" plus them and counts as showing no trait.
        const bool shows = text.showsTrait();
        const bool plain = text.isEmpty();
        for (const QString& p : possible)
            text.possible(p);
        const QString name =
            plain ? (possible.isEmpty() ? QStringLiteral("Normal") : QStringLiteral("Normal ") + text.text())
                  : text.text();
        const auto same = byName.constFind(name);
        if (same != byName.constEnd()) {
            rows[*same].chance += chance;
        } else if (!chance.isZero()) {
            byName.insert(name, int(rows.size()));
            rows << OutcomeRow{name, sex, chance, shows};
        }
        int g = int(perGene.size()) - 1;
        while (g >= 0 && ++at[g] == perGene.at(g).classes.size()) {
            at[g] = 0;
            --g;
        }
        if (g < 0)
            return;
    }
}

} // namespace

CrossResult work(const GeneSet& genes, const Genotype& sire, const Genotype& dam) {
    CrossResult out;
    out.sireText = MorphText::write(sire, genes);
    out.damText = MorphText::write(dam, genes);
    for (const QString& n : sire.notes)
        out.notes << QStringLiteral("Sire: ") + n;
    for (const QString& n : dam.notes)
        out.notes << QStringLiteral("Dam: ") + n;
    const Punnett::AnimalGenes s = Punnett::animalGenes(genes, sire, Sex::Male);
    const Punnett::AnimalGenes d = Punnett::animalGenes(genes, dam, Sex::Female);
    for (const QString& n : s.notes)
        out.notes << QStringLiteral("Sire: ") + n;
    for (const QString& n : d.notes)
        out.notes << QStringLiteral("Dam: ") + n;
    // The parents' possible traits are merged without repeats, the sire's first.
    QStringList possible = s.possible;
    for (const QString& p : d.possible)
        if (!possible.contains(p))
            possible << p;

    QSet<int> named;
    for (auto it = s.loci.cbegin(); it != s.loci.cend(); ++it)
        named.insert(it.key());
    for (auto it = d.loci.cbegin(); it != d.loci.cend(); ++it)
        named.insert(it.key());
    // The set has no fixed order; sorting gives each locus the same place in every run.
    QList<int> loci(named.cbegin(), named.cend());
    std::sort(loci.begin(), loci.end());

    // Genes that do not depend on the young's sex, and those that do, worked out per sex.
    QList<GeneClasses> common;
    QList<GeneClasses> bySex[2];
    Fraction sexWeight[2] = {Fraction(1, 2), Fraction(1, 2)};
    bool sexLinked = false;
    QStringList lethal;
    qint64 outcomes = 1;
    for (int locus : std::as_const(loci)) {
        const GeneSet::Locus& l = genes.loci().at(locus);
        const Punnett::Young young =
            Punnett::young(l, s.at(genes, locus, Sex::Male), d.at(genes, locus, Sex::Female));
        if (l.link == SexLink::None) {
            Fraction alive;
            // Traits not linked to sex take one set of classes, from young.male, for both sexes;
            // if none of them hatch, the whole pairing is refused.
            const QList<Punnett::LookClass> c = Punnett::classes(genes, l, young.male, &alive, &lethal);
            if (alive.isZero())
                throw std::runtime_error(
                    QStringLiteral("No young of this pairing would hatch: every one would be %1.")
                        .arg(lethal.join(QStringLiteral(" or ")))
                        .toStdString());
            common << GeneClasses{locus, c};
            // The count of kinds is a product of class counts; a sex-linked gene counts its larger
            // per-sex count twice, once per sex. It is checked after each locus, so a large
            // pairing stops before any combining.
            outcomes *= c.size();
        } else {
            sexLinked = true;
            qint64 most = 1;
            for (int sx = 0; sx < 2; ++sx) {
                Fraction alive;
                const QList<Punnett::LookClass> c =
                    Punnett::classes(genes, l, young.of(sx == 0 ? Sex::Male : Sex::Female), &alive, &lethal);
                // Each sex starts at 1/2 and is scaled by the hatching share at every sex-linked
                // locus.
                sexWeight[sx] = sexWeight[sx] * alive;
                bySex[sx] << GeneClasses{locus, c};
                most = std::max<qint64>(most, c.size());
            }
            outcomes *= most * 2;
        }
        if (outcomes > MaxOutcomes)
            throw std::runtime_error(
                QStringLiteral("This pairing has more than %1 kinds of young: leave some of the "
                               "traits out and work it out again.")
                    .arg(MaxOutcomes)
                    .toStdString());
    }
    for (const QString& name : std::as_const(lethal))
        out.notes << QStringLiteral("%1 never hatches: its share is left out and the rest made up to 100%.")
                         .arg(name);

    if (!sexLinked) {
        combineClasses(genes, common, possible, OffspringSex::Any, Fraction(1), out.rows);
    } else {
        // The weights are scaled to sum to 1: male 1/4 and female 1/2 give a total of 3/4, so 1/3
        // and 2/3.
        const Fraction total = sexWeight[0] + sexWeight[1];
        if (total.isZero())
            throw std::runtime_error(
                QStringLiteral("No young of this pairing would hatch: every one would be %1.")
                    .arg(lethal.join(QStringLiteral(" or ")))
                    .toStdString());
        for (int sx = 0; sx < 2; ++sx) {
            // A sex none of whose young hatch gets no rows.
            if (sexWeight[sx].isZero())
                continue;
            combineClasses(genes, common + bySex[sx], possible,
                           sx == 0 ? OffspringSex::Male : OffspringSex::Female, sexWeight[sx] / total,
                           out.rows);
        }
    }
    // Ties in chance are broken by sex in enum order, then by name ignoring case.
    std::stable_sort(out.rows.begin(), out.rows.end(), [](const OutcomeRow& a, const OutcomeRow& b) {
        if (a.chance != b.chance)
            return a.chance > b.chance;
        if (a.sex != b.sex)
            return int(a.sex) < int(b.sex);
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return out;
}

ClutchForecast forecast(const CrossResult& result, int goodEggs) {
    ClutchForecast f;
    f.eggs = goodEggs;
    for (int i = 0; i < result.rows.size(); ++i) {
        const OutcomeRow& r = result.rows.at(i);
        // Expected count is the row's chance times the eggs: 1/4 of 8 eggs gives 2.
        f.expected << r.chance.toDouble() * goodEggs;
        // Rows come most likely first: the last one that shows a trait is the rarest.
        if (r.showsTrait && (f.rarest < 0 || r.chance <= result.rows.at(f.rarest).chance))
            f.rarest = i;
    }
    // The chance of at least one egg of the rarest showing row is 1 − (1 − p)^eggs: p 1/4 and 4
    // eggs give about 0.68. With no showing row it is left as constructed.
    if (f.rarest >= 0)
        f.atLeastOne = 1.0 - std::pow(1.0 - result.rows.at(f.rarest).chance.toDouble(), goodEggs);
    return f;
}

// Two decimals with no percent sign: 1/3 gives "33.33".
QString percentText(const Fraction& chance) {
    return QString::number(chance.toDouble() * 100.0, 'f', 2);
}

} // namespace PairingCross
} // namespace tovan::genetics
