/*
 * Works one gene at a time. animalGenes() turns an animal's traits into chances over allele pairs
 * at each gene they name. young() crosses a sire's and a dam's pairs at one gene into chances for
 * male and female young. classes() groups those young by how they look, dropping lethal forms and
 * scaling the rest to the survivors, and look() decides what one pair shows and carries unseen.
 * Allele 0 is the wild form, and a first allele of -1 marks an animal with one copy of a
 * sex-linked gene.
 */
#include "Punnett.h"

namespace tovan::genetics::Punnett {

namespace {

// A trait as claimed at one gene: the index of its allele there, with the trait for its form,
// chance and name.
struct LocusClaim {
    int allele;
    Trait trait;
};

QString alleleName(const GeneSet::Locus& locus, int allele) {
    return locus.allele(allele).morph;
}

// The copies one animal carries at one gene, from what its traits claim there.
PairChances claimedPairs(const GeneSet::Locus& locus, const QList<LocusClaim>& claims, bool oneCopy,
                         const QString& sexWord, QStringList& notes) {
    // fixed collects the alleles the showing traits claim; hets wait until the fixed copies are
    // known.
    QList<int> fixed;
    QList<LocusClaim> hets;
    int shown = 0;
    // Showing claims are counted first, since a recessive visual needs both copies only when it is
    // the one showing claim at this gene.
    for (const LocusClaim& c : claims)
        if (c.trait.form == Trait::Form::Visual || c.trait.form == Trait::Form::Super)
            ++shown;
    for (const LocusClaim& c : claims) {
        const bool recessive = locus.allele(c.allele).inheritance == Inheritance::Recessive;
        if (c.trait.form == Trait::Form::Het) {
            hets << c;
        } else if (oneCopy) {
            fixed << c.allele;
        } else if (c.trait.form == Trait::Form::Super || (recessive && shown == 1)) {
            fixed << c.allele << c.allele;
        } else {
            fixed << c.allele;
        }
    }
    const int copies = oneCopy ? 1 : 2;
    // When claims exceed copies, a note is added and only the first copies are kept. E.g. a super
    // and a visual at one gene make three copies, cut to two.
    if (fixed.size() > copies) {
        QStringList names;
        for (const LocusClaim& c : claims)
            names << c.trait.name;
        notes << QStringLiteral("%1 are alleles of one gene and %2 carries %3 of it: the first kept.")
                     .arg(names.join(QStringLiteral(", ")), sexWord,
                          oneCopy ? QStringLiteral("one copy") : QStringLiteral("two copies"));
        fixed = fixed.mid(0, copies);
    }
    const LocusClaim* het = nullptr;
    // At most one het is kept, and only at a two-copy gene with a copy still free. Every other het
    // is noted and read as not carried.
    for (const LocusClaim& c : std::as_const(hets)) {
        if (oneCopy)
            notes << QStringLiteral("het %1: %2 carries one copy of this sex-linked gene, so %1 would show; "
                                    "read as not carried.")
                         .arg(c.trait.name, sexWord);
        else if (fixed.size() >= copies || het)
            notes << QStringLiteral(
                         "het %1: no copy of the gene is left for it beside %2; read as not carried.")
                         .arg(c.trait.name,
                              fixed.size() >= copies ? alleleName(locus, fixed.first()) : het->trait.name);
        else
            het = &c;
    }
    // Free copies are filled with the wild allele 0; a one-copy animal's pair is -1 with its
    // allele.
    const auto pairOf = [&](QList<int> alleles) {
        while (alleles.size() < copies)
            alleles << 0;
        return oneCopy ? AllelePair::of(-1, alleles.first()) : AllelePair::of(alleles.at(0), alleles.at(1));
    };
    PairChances out;
    if (!het) {
        out.insert(pairOf(fixed), Fraction(1));
        return out;
    }
    // A het splits the animal into two pairs: with the het allele at the trait's chance, and
    // without it at the rest. E.g. a het at chance 2/3 gives 0 with het at 2/3 and 0 with 0 at
    // 1/3; at chance 1 only the first.
    out.insert(pairOf(fixed + QList<int>{het->allele}), het->trait.chance);
    if (!het->trait.chance.isOne())
        out.insert(pairOf(fixed), Fraction(1) - het->trait.chance);
    return out;
}

void addChance(PairChances& to, const AllelePair& pair, const Fraction& chance) {
    // Zero chances are left out, so the maps never gain empty entries.
    if (chance.isZero())
        return;
    to[pair] += chance;
}

} // namespace

// XY males and ZW females carry one copy of a sex-linked gene.
bool hemizygous(SexLink link, Sex sex) {
    return (link == SexLink::XY && sex == Sex::Male) || (link == SexLink::ZW && sex == Sex::Female);
}

// A gene the animal's traits do not name is wild: two wild copies, or -1 with one wild copy where
// the animal carries one copy.
PairChances AnimalGenes::at(const GeneSet& genes, int locus, Sex sex) const {
    const auto it = loci.constFind(locus);
    if (it != loci.constEnd())
        return *it;
    PairChances wild;
    wild.insert(hemizygous(genes.loci().at(locus).link, sex) ? AllelePair{-1, 0} : AllelePair{0, 0},
                Fraction(1));
    return wild;
}

AnimalGenes animalGenes(const GeneSet& genes, const Genotype& genotype, Sex sex) {
    AnimalGenes out;
    QMap<int, QList<LocusClaim>> claims;
    for (const Trait& t : genotype.traits) {
        // Unlisted traits, and listed ones whose name belongs to no gene, fall through to the
        // possibilities.
        const int locus = t.listed ? genes.locusOf(t.name) : -1;
        if (locus >= 0) {
            claims[locus] << LocusClaim{genes.loci().at(locus).alleleOf(t.name), t};
            continue;
        }
        // Polygenic and unknown traits are passed on as possibilities.
        out.possible << (t.form == Trait::Form::Het ? QStringLiteral("possible het ")
                                                    : QStringLiteral("possible ")) +
                            t.name;
    }
    const QString sexWord = sex == Sex::Male ? QStringLiteral("a male") : QStringLiteral("a female");
    // Claims are grouped by gene index in a QMap, so genes are worked, and their notes added, in
    // index order.
    for (auto it = claims.cbegin(); it != claims.cend(); ++it) {
        const GeneSet::Locus& locus = genes.loci().at(it.key());
        out.loci.insert(it.key(),
                        claimedPairs(locus, it.value(), hemizygous(locus.link, sex), sexWord, out.notes));
    }
    return out;
}

Young young(const GeneSet::Locus& locus, const PairChances& sire, const PairChances& dam) {
    Young out;
    const Fraction half(1, 2), quarter(1, 4);
    if (locus.link == SexLink::None) {
        for (auto s = sire.cbegin(); s != sire.cend(); ++s)
            for (auto d = dam.cbegin(); d != dam.cend(); ++d) {
                // Each sire pair meets each dam pair at the product of their chances, and each of
                // the four copy pairings gets a quarter of it. With both sides summing to 1, the
                // young sum to 1. E.g. 0/a × 0/a gives 0-0, 0-a, a-0 and a-a at 1/4 each.
                const Fraction both = s.value() * d.value() * quarter;
                for (int a : {s.key().first, s.key().second})
                    for (int b : {d.key().first, d.key().second})
                        addChance(out.male, AllelePair::of(a, b), both);
            }
        // An autosomal gene gives the same chances to both sexes.
        out.female = out.male;
        return out;
    }
    // The parent with one copy gives it to the young of the other sex and nothing to its own.
    const bool xy = locus.link == SexLink::XY;
    const PairChances& single = xy ? sire : dam;
    const PairChances& paired = xy ? dam : sire;
    PairChances& sameSex = xy ? out.male : out.female;  // gets the missing copy
    PairChances& otherSex = xy ? out.female : out.male; // gets the one copy
    for (auto s = single.cbegin(); s != single.cend(); ++s)
        for (auto p = paired.cbegin(); p != paired.cend(); ++p) {
            // Each copy of the two-copy parent goes to a young at half the pairs' weight. E.g. XY
            // with sire -1/x and dam 0/x: sons get -1/0 and -1/x at 1/2 each, daughters x/0 and
            // x/x at 1/2 each.
            const Fraction both = s.value() * p.value() * half;
            // The single parent's allele is whichever entry is not -1.
            const int one = s.key().first == -1 ? s.key().second : s.key().first;
            for (int b : {p.key().first, p.key().second}) {
                addChance(sameSex, AllelePair::of(-1, b), both);
                addChance(otherSex, AllelePair::of(one, b), both);
            }
        }
    return out;
}

Look look(const GeneSet& genes, const GeneSet::Locus& locus, const AllelePair& pair) {
    Look out;
    const int a = pair.first, b = pair.second;
    // A second allele of 0 or below reads as nothing shown.
    if (b <= 0)
        return out;
    const MorphGene& second = locus.allele(b);
    // With one copy, the allele shows whatever its inheritance.
    if (a == -1) {
        out.visual = second.morph;
        out.rank = genes.rank(second.morph);
    } else if (a == 0) {
        if (second.inheritance == Inheritance::Recessive) {
            out.hidden << b;
        } else {
            out.visual = second.morph;
            out.rank = genes.rank(second.morph);
        }
    } else if (a == b) {
        out.rank = genes.rank(second.morph);
        if (second.inheritance == Inheritance::Recessive) {
            out.visual = second.morph;
        } else {
            out.visual = second.homozygousName();
            out.lethal = second.lethal;
        }
    } else {
        const MorphGene& first = locus.allele(a);
        const bool firstRecessive = first.inheritance == Inheritance::Recessive;
        const bool secondRecessive = second.inheritance == Inheritance::Recessive;
        if (firstRecessive != secondRecessive) {
            // The dominant allele shows over the recessive one, which is carried unseen.
            const MorphGene& shown = firstRecessive ? second : first;
            out.visual = shown.morph;
            out.rank = genes.rank(shown.morph);
            out.hidden << (firstRecessive ? a : b);
        } else {
            // Two dominant or two recessive alleles take a combination name from either allele,
            // else both names with the smaller rank first; the look takes the smaller rank.
            QString name = first.combinationWith(second.morph);
            if (name.isEmpty())
                name = second.combinationWith(first.morph);
            const int ra = genes.rank(first.morph), rb = genes.rank(second.morph);
            if (name.isEmpty())
                name = ra <= rb ? first.morph + QLatin1Char(' ') + second.morph
                                : second.morph + QLatin1Char(' ') + first.morph;
            out.visual = name;
            out.rank = std::min(ra, rb);
        }
    }
    return out;
}

QList<LookClass> classes(const GeneSet& genes, const GeneSet::Locus& locus, const PairChances& young,
                         Fraction* surviving, QStringList* lethalNames) {
    Fraction alive;
    QList<LookClass> out;
    QList<QMap<int, Fraction>> carried;
    for (auto it = young.cbegin(); it != young.cend(); ++it) {
        const Look l = look(genes, locus, it.key());
        // Lethal forms are left out of the classes and of the survivors' total, each name listed
        // once.
        if (l.lethal) {
            if (lethalNames && !lethalNames->contains(l.visual))
                *lethalNames << l.visual;
            continue;
        }
        alive += it.value();
        int at = 0;
        // Young of one look are gathered into one class, with classes in first-seen order.
        while (at < out.size() && out.at(at).visual != l.visual)
            ++at;
        if (at == out.size()) {
            out << LookClass{l.visual, l.rank, Fraction(), {}};
            carried << QMap<int, Fraction>();
        }
        out[at].chance += it.value();
        for (int allele : l.hidden)
            carried[at][allele] += it.value();
    }
    if (surviving)
        *surviving = alive;
    // When no young survive there are no classes, and surviving tells the caller the total is
    // zero.
    if (alive.isZero())
        return {};
    for (int i = 0; i < out.size(); ++i) {
        // Each carried chance becomes a share of its class, and each class chance a share of the
        // survivors. E.g. a codominant P with a lethal super from 0/0 1/4, 0/P 1/2, P/P 1/4: alive
        // is 3/4, giving the wild look 1/3 and P 2/3. For a recessive a, 0/0 1/4 and 0/a 1/2 form
        // one class of 3/4 carrying a at 1/2, so het at 2/3.
        for (auto c = carried.at(i).cbegin(); c != carried.at(i).cend(); ++c)
            out[i].hets << qMakePair(c.key(), c.value() / out.at(i).chance);
        out[i].chance = out.at(i).chance / alive;
    }
    return out;
}

} // namespace tovan::genetics::Punnett
