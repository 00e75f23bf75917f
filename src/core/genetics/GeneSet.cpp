/*
 * Turns a species' morph list and gene records into the names a keeper can type, and groups
 * Mendelian genes into loci. The constructor fills two maps keyed by lower-cased word sequences:
 * m_listedNames for listed morphs with no usable gene, and m_names for wild type, genes, super
 * forms and combinations. m_longest tracks the longest name in words. match looks up the longest
 * name that starts at a given word.
 */
#include "GeneSet.h"

#include <QRegularExpression>

namespace tovan::genetics {

namespace {

// Example: "Pastel + Clown" and "pastel/clown" both give the key "pastel clown".
QString geneSetKey(const QString& text) {
    return GeneSet::wordsOf(text).join(QLatin1Char(' ')).toLower();
}

// Dominant and incomplete dominant come first (0), then recessive and polygenic, and last an
// unknown or missing gene (3).
int inheritanceRank(const MorphGene* gene) {
    if (!gene)
        return 3;
    switch (gene->inheritance) {
    case Inheritance::IncompleteDominant:
    case Inheritance::Dominant:
        return 0;
    case Inheritance::Recessive:
        return 1;
    case Inheritance::Polygenic:
        return 2;
    case Inheritance::Unknown:
        break;
    }
    return 3;
}

} // namespace

int GeneSet::Locus::alleleOf(const QString& morph) const {
    for (int i = 0; i < alleles.size(); ++i)
        if (alleles.at(i).morph.compare(morph, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QStringList GeneSet::wordsOf(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[\\s,;/&]+"));
    QStringList words = text.split(separators, Qt::SkipEmptyParts);
    // "Pastel + Clown": a plus standing alone joins nothing.
    words.removeAll(QStringLiteral("+"));
    return words;
}

GeneSet::GeneSet(QString commonName, QList<ListedMorph> morphList, QList<MorphGene> genes)
    : m_commonName(std::move(commonName)), m_list(std::move(morphList)), m_genes(std::move(genes)) {
    QHash<QString, int> lociByKey;
    for (const MorphGene& g : std::as_const(m_genes)) {
        if (!g.isMendelian())
            continue;
        // Each gene with a blank locus forms a locus of its own. Genes naming the same locus,
        // ignoring case and blanks, become alleles of one locus, which takes its sex linkage from
        // the first of them.
        const QString key = g.locus.trimmed().isEmpty()
                                ? QStringLiteral("morph:") + g.morph.toLower()
                                : QStringLiteral("locus:") + g.locus.trimmed().toLower();
        auto it = lociByKey.constFind(key);
        if (it == lociByKey.constEnd()) {
            it = lociByKey.insert(key, int(m_loci.size()));
            m_loci << Locus{{}, g.sexLinked};
        }
        m_loci[*it].alleles << g;
    }

    // Normal is added first, so a later name with the same key may still replace it: a
    // non-replacing addName gives way only to WildType entries.
    addName(QStringLiteral("Normal"), {Name::Kind::WildType, {}, {}}, false);
    for (const ListedMorph& m : std::as_const(m_list)) {
        const MorphGene* g = gene(m.morph);
        // A listed morph whose gene has a known inheritance is skipped here and is named by the
        // gene loop below.
        if (expressionIsWildType(m.expression) && !g)
            addName(m.morph, {Name::Kind::WildType, m.morph, {}}, false);
        else if (!g || g->inheritance == Inheritance::Unknown)
            addName(m.morph, {Name::Kind::Listed, m.morph, {}}, true);
    }
    for (const MorphGene& g : std::as_const(m_genes))
        if (g.inheritance != Inheritance::Unknown)
            addName(g.morph, {Name::Kind::Morph, g.morph, {}}, false);
    // A super or combination name that is also a morph with genes of its own reads as that morph.
    for (const MorphGene& g : std::as_const(m_genes)) {
        if (!g.isMendelian())
            continue;
        if (g.inheritance != Inheritance::Recessive) {
            const QString homozygous = g.homozygousName();
            if (homozygous.compare(g.morph, Qt::CaseInsensitive) != 0)
                addName(homozygous, {Name::Kind::Super, g.morph, {}}, false, false);
        }
        for (const auto& [other, name] : g.combinations)
            addName(name, {Name::Kind::Combination, g.morph, other}, false, false);
    }
}

// Empty keys are dropped. Unless replace is set, an existing entry that is not WildType stays, so
// the first gene of a name keeps it.
void GeneSet::addName(const QString& text, Name name, bool listed, bool replace) {
    const QString key = geneSetKey(text);
    if (key.isEmpty())
        return;
    QHash<QString, Name>& names = listed ? m_listedNames : m_names;
    if (!replace && names.contains(key) && names.value(key).kind != Name::Kind::WildType)
        return;
    names.insert(key, name);
    m_longest = std::max(m_longest, int(wordsOf(text).size()));
}

const MorphGene* GeneSet::gene(const QString& morph) const {
    for (const MorphGene& g : m_genes)
        if (g.morph.compare(morph, Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

const MorphGene* GeneSet::mendelian(const QString& morph) const {
    const MorphGene* g = gene(morph);
    return g && g->isMendelian() ? g : nullptr;
}

int GeneSet::locusOf(const QString& morph) const {
    for (int i = 0; i < m_loci.size(); ++i)
        if (m_loci.at(i).alleleOf(morph) > 0)
            return i;
    return -1;
}

// Example: a recessive morph at index 3 of the list gives 1 × 100000 + 3 = 100003; an unlisted
// morph takes the list length, so it comes after the listed morphs of the same inheritance.
int GeneSet::rank(const QString& morph) const {
    int position = int(m_list.size());
    for (int i = 0; i < m_list.size(); ++i)
        if (m_list.at(i).morph.compare(morph, Qt::CaseInsensitive) == 0) {
            position = i;
            break;
        }
    return inheritanceRank(gene(morph)) * 100000 + position;
}

// Tries the longest phrase first, from min(m_longest, words left) down to 1. lowerWords must be
// split and lower-cased as wordsOf does; returns the number of words taken, or 0 with found left
// untouched.
int GeneSet::match(const QStringList& lowerWords, int at, bool listedOnly, Name* found) const {
    const QHash<QString, Name>& names = listedOnly ? m_listedNames : m_names;
    for (int n = std::min(m_longest, int(lowerWords.size()) - at); n > 0; --n) {
        const auto it = names.constFind(lowerWords.mid(at, n).join(QLatin1Char(' ')));
        if (it != names.constEnd()) {
            *found = *it;
            return n;
        }
    }
    return 0;
}

} // namespace tovan::genetics
