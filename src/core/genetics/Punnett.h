#pragma once

#include "Fraction.h"
#include "GeneSet.h"
#include "MorphText.h"

#include <QMap>

namespace tovan::genetics {

enum class Sex { Male, Female };

// The two copies of one gene in one animal: 0 is the wild type, 1.. the locus's alleles, -1 the
// copy the heterogametic sex lacks (its Y or W). Kept with first <= second.
struct AllelePair {
    int first = 0;
    int second = 0;
    static AllelePair of(int a, int b) { return a <= b ? AllelePair{a, b} : AllelePair{b, a}; }
    bool operator<(const AllelePair& o) const {
        return first != o.first ? first < o.first : second < o.second;
    }
    bool operator==(const AllelePair& o) const = default;
    bool has(int allele) const { return first == allele || second == allele; }
};
using PairChances = QMap<AllelePair, Fraction>;

// Punnett squares one gene at a time: an animal's copies from its traits, a pairing's young,
// what each pair of copies shows.
namespace Punnett {

// One copy only: the males of an XY gene, the females of a ZW gene.
bool hemizygous(SexLink link, Sex sex);

// An animal's copies at every gene its traits name (other genes are wild type), and its traits
// that take no part in Punnett squares, written as they pass on ("possible Tangerine").
struct AnimalGenes {
    QMap<int, PairChances> loci; // by index into GeneSet::loci()
    QStringList possible;
    QStringList notes;
    PairChances at(const GeneSet& genes, int locus, Sex sex) const;
};
AnimalGenes animalGenes(const GeneSet& genes, const Genotype& genotype, Sex sex);

// The young's copies of one gene, by sex (the same for both unless the gene is sex-linked).
struct Young {
    PairChances male;
    PairChances female;
    const PairChances& of(Sex sex) const { return sex == Sex::Male ? male : female; }
};
Young young(const GeneSet::Locus& locus, const PairChances& sire, const PairChances& dam);

// What a pair of copies shows: the shown trait (or ""), the recessive alleles it carries unseen,
// and whether it never hatches.
struct Look {
    QString visual;
    int rank = 0;
    QList<int> hidden;
    bool lethal = false;
};
Look look(const GeneSet& genes, const GeneSet::Locus& locus, const AllelePair& pair);

// The young that look alike, with their chance among the young that hatch and the chance of
// each unseen recessive allele among them.
struct LookClass {
    QString visual;
    int rank = 0;
    Fraction chance;
    QList<QPair<int, Fraction>> hets; // (allele, chance it is carried)
};
// surviving: the share of the young that hatch (1 without a lethal form; 0: none hatch).
QList<LookClass> classes(const GeneSet& genes, const GeneSet::Locus& locus, const PairChances& young,
                         Fraction* surviving = nullptr, QStringList* lethalNames = nullptr);

} // namespace Punnett
} // namespace tovan::genetics
