#pragma once

#include "MorphGene.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tovan::genetics {

// The morphs of one common name with their genes, as the parser and the calculator read them:
// which words name a trait, which morphs are alleles of one gene, and the order traits are
// written in.
class GeneSet {
public:
    struct ListedMorph {
        QString morph;
        QString expression;
    };
    // One gene: the morphs that are its alleles (one for a gene without an allele group).
    struct Locus {
        QList<MorphGene> alleles; // index 0 is allele 1; allele 0 is the wild type
        SexLink link = SexLink::None;
        // 1 for the first allele ... ; 0 when the morph is not an allele here.
        int alleleOf(const QString& morph) const;
        const MorphGene& allele(int index) const { return alleles.at(index - 1); }
    };
    // What a run of words names.
    struct Name {
        enum class Kind { Morph, Super, Combination, WildType, Listed };
        Kind kind = Kind::Listed;
        QString morph;
        QString other; // Combination: the second allele
    };

    GeneSet() = default;
    GeneSet(QString commonName, QList<ListedMorph> morphList, QList<MorphGene> genes);

    const QString& commonName() const { return m_commonName; }
    // The genes of a morph (letter case ignored); null when none are set.
    const MorphGene* gene(const QString& morph) const;
    // A gene that takes part in Punnett squares (recessive, incomplete dominant, dominant).
    const MorphGene* mendelian(const QString& morph) const;
    const QList<MorphGene>& genes() const { return m_genes; }
    const QList<ListedMorph>& morphList() const { return m_list; }
    const QList<Locus>& loci() const { return m_loci; }
    // Index into loci() of a Mendelian morph, -1 otherwise.
    int locusOf(const QString& morph) const;
    // Where a trait goes when written: dominant ones first, then recessive, polygenic, the rest,
    // each in the morph list's order.
    int rank(const QString& morph) const;

    // The longest name that begins at words[at] (words in lower case); the number of words it
    // takes, 0 when none. Names of genes and wild types, or only the listed morphs without genes.
    int match(const QStringList& lowerWords, int at, bool listedOnly, Name* found) const;

    // The words of a morph text: split at blanks, commas, semicolons, slashes and ampersands.
    static QStringList wordsOf(const QString& text);

private:
    void addName(const QString& text, Name name, bool listed, bool replace = true);

    QString m_commonName;
    QList<ListedMorph> m_list;
    QList<MorphGene> m_genes;
    QList<Locus> m_loci;
    QHash<QString, Name> m_names;       // genes, their other forms and wild types
    QHash<QString, Name> m_listedNames; // listed morphs whose inheritance is not known
    int m_longest = 1;
};

} // namespace tovan::genetics
