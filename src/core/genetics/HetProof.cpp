/*
 * Updates a parent's possible-het chances by Bayes' rule from the looks recorded for its young.
 * work first pools the clutches by mate. Then, for each gene where the parent has more than one
 * possible allele pair, it gives each pair a likelihood of 1. Each mate group multiplies in the
 * chance of its young's looks, summed over the mate's possible pairs. Each questioned allele's new
 * chance is its carrying pairs' prior × likelihood divided by the total over all pairs. Every step
 * is also written as a reasoning line, and the parent's Het traits take the new chances for
 * morphAfter.
 */
#include "HetProof.h"

#include <QMap>
#include <cmath>

namespace tovan::genetics::HetProof {

namespace {

// Clutches with the same non-empty mate ID are pooled so that their young are weighed against one
// mate genotype; a clutch whose mate has no ID always gets a group of its own.
struct MateGroup {
    QStringList clutchIds;
    QString mateId;
    Genotype mate;
    QString mateText;
    QList<ProofClutch::Hatchling> young;
    // Summed over the group's clutches; only reported, never weighed.
    int unrecorded = 0;
};

// A likelihood for the reasoning: "1.56%", "0.0244%", "100%".
QString likelihoodText(double chance) {
    const double percent = chance * 100.0;
    if (percent == 0.0)
        return QStringLiteral("0%");
    // From 1% up, two decimals; below that, enough decimals for three significant digits, at most
    // 12. For 0.0244, floor(log10) is -2, so 2 - (-2) = 4 decimals, giving "0.0244".
    const int decimals = percent >= 1.0 ? 2 : std::min(12, 2 - int(std::floor(std::log10(percent))));
    QString t = QString::number(percent, 'f', decimals);
    // Trailing zeros go only after a decimal point, so "100.00" becomes "100" and "50.50" becomes
    // "50.5", while a whole "100" keeps its zeros.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t + QLatin1Char('%');
}

QString priorText(const Fraction& chance) {
    return chance.isOne()    ? QStringLiteral("100%")
           : chance.isZero() ? QStringLiteral("0%")
                             : MorphText::chanceText(chance);
}

// What a young animal shows at one gene, from its recorded morph.
QString shownAt(const GeneSet& genes, int locus, const ProofClutch::Hatchling& h) {
    // Any sex text other than "M", an unknown one included, reads the morph as a female's.
    const Sex sex = h.sex == QLatin1String("M") ? Sex::Male : Sex::Female;
    const Punnett::AnimalGenes g = Punnett::animalGenes(genes, MorphText::read(h.morph, genes), sex);
    const PairChances pairs = g.at(genes, locus, sex);
    // The look comes from the single likeliest allele pair that the recorded morph allows; on a
    // tie the pair earliest in the map's order stays, as only a strictly greater chance replaces
    // it.
    AllelePair likeliest = pairs.firstKey();
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        if (it.value() > pairs.value(likeliest))
            likeliest = it.key();
    return Punnett::look(genes, genes.loci().at(locus), likeliest).visual;
}

// The chance that one young of this pairing shows `shown` at the gene.
double chanceOfLook(const GeneSet& genes, int locus, const PairChances& sire, const PairChances& dam,
                    const QString& sexText, const QString& shown) {
    const GeneSet::Locus& l = genes.loci().at(locus);
    // young holds the offspring pair chances per sex for one fixed sire and dam; the young's look
    // class whose visual matches gives the chance.
    const Punnett::Young young = Punnett::young(l, sire, dam);
    const auto of = [&](Sex sex) {
        for (const Punnett::LookClass& c : Punnett::classes(genes, l, young.of(sex)))
            if (c.visual == shown)
                return c.chance.toDouble();
        return 0.0;
    };
    // For a gene that is not sex-linked, the male outcome stands for either sex; for a sex-linked
    // gene, a young of unknown sex averages both, as if the sexes were equally likely.
    if (l.link == SexLink::None || sexText == QLatin1String("M"))
        return of(Sex::Male);
    if (sexText == QLatin1String("F"))
        return of(Sex::Female);
    return (of(Sex::Male) + of(Sex::Female)) / 2.0;
}

QString hypothesisText(const GeneSet& genes, const GeneSet::Locus& locus, const AllelePair& pair,
                       const QStringList& inQuestion) {
    // Describes a hypothesis as its visual plus "het" and its hidden alleles. A pair that shows
    // and hides nothing is written as not het for the questioned morphs.
    const Punnett::Look l = Punnett::look(genes, locus, pair);
    QStringList hidden;
    for (int a : l.hidden)
        hidden << locus.allele(a).morph;
    if (!hidden.isEmpty())
        return (l.visual.isEmpty() ? QString() : l.visual + QLatin1Char(' ')) + QStringLiteral("het ") +
               hidden.join(QLatin1Char(' '));
    if (!l.visual.isEmpty())
        return l.visual;
    return QStringLiteral("not het ") + inQuestion.join(QStringLiteral(" or "));
}

// The chance kept in the morph text: to a tenth of a percent, the hobby's thirds as thirds.
Fraction keptChance(double chance) {
    // Within 0.05 percentage points of a third, the exact third is kept. Otherwise the chance is
    // rounded to thousandths and clamped to 0.1%–99.9%, so an unproven het is never written as 0
    // or 100%. For example, 0.0154 becomes 15/1000.
    for (const Fraction& third : {Fraction(1, 3), Fraction(2, 3)})
        if (std::abs(chance - third.toDouble()) < 0.0005)
            return third;
    return Fraction(std::clamp<qint64>(std::llround(chance * 1000.0), 1, 999), 1000);
}

} // namespace

HetProofResult work(const GeneSet& genes, const Genotype& parent, Sex parentSex, const QString& parentName,
                    const QList<ProofClutch>& clutches) {
    HetProofResult out;
    out.morphBefore = MorphText::write(parent, genes);
    Genotype after = parent;
    // The parent's possible allele pairs, with their prior chances, at each gene.
    const Punnett::AnimalGenes mine = Punnett::animalGenes(genes, parent, parentSex);
    const Sex mateSex = parentSex == Sex::Male ? Sex::Female : Sex::Male;

    QList<MateGroup> groups;
    for (const ProofClutch& c : clutches) {
        // Young of an unknown father tell nothing that can be weighed.
        if (c.mateId.isEmpty() && c.mateMorph.trimmed().isEmpty()) {
            if (!c.hatchlings.isEmpty())
                out.reasoning << QStringLiteral(
                                     "Clutch %1: its mate is not recorded, so its hatchlings are not "
                                     "counted.")
                                     .arg(c.clutchId);
            continue;
        }
        // Only a non-empty ID can match, so mates known only by a morph text are never pooled.
        auto g = std::find_if(groups.begin(), groups.end(), [&](const MateGroup& m) {
            return !c.mateId.isEmpty() && m.mateId == c.mateId;
        });
        if (g == groups.end()) {
            const Genotype mate = MorphText::read(c.mateMorph, genes);
            const QString text = MorphText::write(mate, genes);
            // A mate whose morph writes as empty text is shown as "Normal" in the reasoning.
            groups << MateGroup{{}, c.mateId, mate, text.isEmpty() ? QStringLiteral("Normal") : text, {}, 0};
            g = groups.end() - 1;
        }
        g->clutchIds << c.clutchId;
        g->young << c.hatchlings;
        g->unrecorded += c.unrecorded;
    }

    for (auto it = mine.loci.cbegin(); it != mine.loci.cend(); ++it) {
        const PairChances& prior = it.value();
        // A gene with a single possible pair is already certain: there is nothing to prove there.
        if (prior.size() < 2)
            continue;
        const int locus = it.key();
        const GeneSet::Locus& l = genes.loci().at(locus);
        QList<int> questioned;
        QStringList names;
        // The questioned alleles are the parent's listed Het traits that fall on this gene.
        for (const Trait& t : parent.traits)
            if (t.form == Trait::Form::Het && t.listed && genes.locusOf(t.name) == locus) {
                questioned << l.alleleOf(t.name);
                names << l.allele(l.alleleOf(t.name)).morph;
            }
        const QString gene = names.join(QStringLiteral(" or "));
        // One likelihood per hypothesis (a possible pair of the parent), starting at 1 and
        // multiplied by each mate group's chance.
        QMap<AllelePair, double> likelihood;
        for (auto p = prior.cbegin(); p != prior.cend(); ++p)
            likelihood.insert(p.key(), 1.0);
        int counted = 0;
        for (const MateGroup& g : std::as_const(groups)) {
            if (g.young.isEmpty())
                continue;
            const PairChances mate = Punnett::animalGenes(genes, g.mate, mateSex).at(genes, locus, mateSex);
            QMap<QString, int> looks;
            QStringList shown;
            // shown keeps the hatchlings' order, so shown.at(i) is the look of g.young.at(i) in
            // the product below.
            for (const ProofClutch::Hatchling& h : g.young) {
                shown << shownAt(genes, locus, h);
                ++looks[shown.last()];
            }
            QStringList lookParts;
            for (auto lk = looks.cbegin(); lk != looks.cend(); ++lk)
                lookParts << QStringLiteral("%1 %2")
                                 .arg(lk.value())
                                 .arg(lk.key().isEmpty() ? QStringLiteral("not showing ") + gene : lk.key());
            out.reasoning
                << QStringLiteral("%1 %2 with %3 (%4): %5 hatchling%6 recorded, %7%8.")
                       .arg(g.clutchIds.size() == 1 ? QStringLiteral("Clutch") : QStringLiteral("Clutches"),
                            g.clutchIds.join(QStringLiteral(", ")),
                            g.mateId.isEmpty() ? QStringLiteral("a mate not in the collection") : g.mateId,
                            g.mateText)
                       .arg(g.young.size())
                       .arg(g.young.size() == 1 ? QString() : QStringLiteral("s"),
                            lookParts.join(QStringLiteral(", ")),
                            g.unrecorded > 0 ? QStringLiteral(" (%1 without a recorded morph not counted)")
                                                   .arg(g.unrecorded)
                                             : QString());
            counted += int(g.young.size());
            // For a hypothesis, the group's chance is the sum over the mate's pairs of (mate prior
            // × product of each young's look chance). The young count as independent once both
            // parents' pairs are fixed, and the sire and dam sides are set by parentSex. Example:
            // a 50:50 het bred to a visual recessive with six normal-looking young gives 1/64 if
            // het and 1 if not, so the het chance after is (0.5/64) ÷ (0.5/64 + 0.5) = 1/65.
            for (auto p = prior.cbegin(); p != prior.cend(); ++p) {
                PairChances me;
                me.insert(p.key(), Fraction(1));
                double sum = 0;
                for (auto m = mate.cbegin(); m != mate.cend(); ++m) {
                    PairChances them;
                    them.insert(m.key(), Fraction(1));
                    double all = 1.0;
                    for (int i = 0; i < g.young.size(); ++i)
                        all *=
                            chanceOfLook(genes, locus, parentSex == Sex::Male ? me : them,
                                         parentSex == Sex::Male ? them : me, g.young.at(i).sex, shown.at(i));
                    sum += m.value().toDouble() * all;
                }
                likelihood[p.key()] *= sum;
            }
        }

        // The prior-weighted sum of likelihoods: the divisor of Bayes' rule, and 0 when no
        // hypothesis can give the recorded young.
        double total = 0;
        for (auto p = prior.cbegin(); p != prior.cend(); ++p)
            total += p.value().toDouble() * likelihood.value(p.key());
        QList<HetFinding> found;
        for (int allele : std::as_const(questioned)) {
            HetFinding f{l.allele(allele).morph, Fraction(), 0};
            for (auto p = prior.cbegin(); p != prior.cend(); ++p)
                if (p.key().has(allele)) {
                    f.before += p.value();
                    if (total > 0)
                        f.after += p.value().toDouble() * likelihood.value(p.key()) / total;
                }
            // With no counted young, or no hypothesis that fits them, each chance after stays its
            // prior.
            if (total <= 0 || counted == 0)
                f.after = f.before.toDouble();
            found << f;
        }
        // The findings are still kept, so the unchanged chances show up in the result.
        if (counted == 0) {
            out.reasoning << QStringLiteral(
                                 "No hatchling of %1 has a recorded morph yet: %2 stays as it was.")
                                 .arg(parentName, gene);
            out.findings << found;
            continue;
        }
        if (total <= 0) {
            out.reasoning << QStringLiteral(
                                 "The recorded hatchlings cannot all come from these pairings as their "
                                 "morphs are written: nothing is concluded about %1.")
                                 .arg(gene);
            out.findings << found;
            continue;
        }
        // One reasoning line per hypothesis: its prior and the likelihood of all the counted young
        // under it.
        for (auto p = prior.cbegin(); p != prior.cend(); ++p)
            out.reasoning << QStringLiteral("If %1 is %2 (%3 before): the chance of these hatchlings is %4.")
                                 .arg(parentName, hypothesisText(genes, l, p.key(), names),
                                      priorText(p.value()), likelihoodText(likelihood.value(p.key())));
        for (const HetFinding& f : std::as_const(found)) {
            // The cases that carry the allele, then the rest: carrying ÷ all.
            QStringList carrying, others;
            for (auto p = prior.cbegin(); p != prior.cend(); ++p)
                (p.key().has(l.alleleOf(f.morph)) ? carrying : others) << QStringLiteral("%1 × %2").arg(
                    priorText(p.value()), likelihoodText(likelihood.value(p.key())));
            const QStringList terms = carrying + others;
            // Proven only when the double reaches 1, which happens when every non-carrying
            // hypothesis has likelihood 0, for example after one visual young.
            const bool proven = f.after >= 1.0;
            const Fraction chance = proven ? Fraction(1) : keptChance(f.after);
            out.reasoning << QStringLiteral("By Bayes' rule: %1 ÷ (%2) = %3 het %4%5.")
                                 .arg(carrying.join(QStringLiteral(" + ")), terms.join(QStringLiteral(" + ")),
                                      proven ? QStringLiteral("100%") : MorphText::chanceText(chance),
                                      f.morph, proven ? QStringLiteral(": proven") : QString());
            // Only the parent's Het traits whose names match case-insensitively take the new
            // chance; morphAfter is written from these.
            for (Trait& t : after.traits)
                if (t.form == Trait::Form::Het && t.name.compare(f.morph, Qt::CaseInsensitive) == 0)
                    t.chance = chance;
        }
        out.findings << found;
    }
    // Findings stay empty when no gene with more than one possible pair has a listed Het trait of
    // the parent.
    if (out.findings.isEmpty())
        out.reasoning
            << QStringLiteral(
                   "%1 has no possible het to prove: every het in \"%2\" is certain or none is given.")
                   .arg(parentName, out.morphBefore);
    out.morphAfter = MorphText::write(after, genes);
    return out;
}

} // namespace tovan::genetics::HetProof
