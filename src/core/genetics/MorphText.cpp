/*
 * Reads a keeper's morph text into a Genotype of traits and writes a Genotype back as canonical
 * text. Reading goes word by word through MorphTextReader: a GeneSet match adds a trait, a
 * qualifier such as a percentage, het, possible or super sets a mode that decides the form of the
 * traits after it, and words nothing matches are gathered into one unlisted trait. Writing first
 * joins pairs of shown alleles that have a combination name, then hands each remaining trait with
 * a rank to TraitText, which orders shown traits, groups hets by chance and appends possibles. The
 * chance helpers turn percentages into Fractions and back, keeping thirds exact.
 */
#include "MorphText.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace tovan::genetics {

// The match ignores letter case and the first match wins; the reader's add keeps one trait per
// name in any case, so a read Genotype has at most one candidate.
const Trait* Genotype::find(const QString& name) const {
    for (const Trait& t : traits)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Keeps the traits' order, and the names are the words as typed, since unlisted traits carry what
// the reader could not match.
QStringList Genotype::unlisted() const {
    QStringList out;
    for (const Trait& t : traits)
        if (!t.listed)
            out << t.name;
    return out;
}

// A text already present is dropped even under another rank, so the first rank given for a text
// decides its place.
void TraitText::visual(int rank, const QString& text) {
    for (const auto& v : std::as_const(m_visual))
        if (v.second == text)
            return;
    m_visual << qMakePair(rank, text);
}

// Hets are not deduplicated here: the same name added twice with one chance would be written twice
// in its group.
void TraitText::het(int rank, const QString& name, const Fraction& chance) {
    m_het << Het{rank, name, chance};
}

// Possibles keep the order they were added in and are written last, unsorted.
void TraitText::possible(const QString& text) {
    if (!m_possible.contains(text))
        m_possible << text;
}

QString TraitText::text() const {
    QStringList parts;
    QList<QPair<int, QString>> visual = m_visual;
    // The sort compares rank only and is stable, so shown traits of equal rank keep the order they
    // were added in.
    std::stable_sort(visual.begin(), visual.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& v : std::as_const(visual))
        parts << v.second;
    QList<Het> hets = m_het;
    // Highest chance first puts proven hets first; within one chance, lower rank first. Example:
    // Clown (1, rank 10), Albino (2/3, rank 5), Piebald (1, rank 20) sort to Clown, Piebald,
    // Albino.
    std::stable_sort(hets.begin(), hets.end(), [](const Het& a, const Het& b) {
        return a.chance != b.chance ? a.chance > b.chance : a.rank < b.rank;
    });
    // Walks runs of equal chance, which the sort made contiguous, so each chance is written once:
    // the example above gives "het Clown Piebald 66% het Albino". i then jumps to j, the first het
    // of the next chance.
    for (int i = 0; i < hets.size();) {
        QStringList names;
        int j = i;
        for (; j < hets.size() && hets.at(j).chance == hets.at(i).chance; ++j)
            names << hets.at(j).name;
        const QString het = QStringLiteral("het ") + names.join(QLatin1Char(' '));
        // A proven het takes no percentage; any other run is prefixed with chanceText of its
        // chance.
        parts << (hets.at(i).chance.isOne()
                      ? het
                      : MorphText::chanceText(hets.at(i).chance) + QLatin1Char(' ') + het);
        i = j;
    }
    parts << m_possible;
    return parts.join(QLatin1Char(' '));
}

namespace MorphText {

namespace {

// Lowercase only, because the reader compares them with lowercased words.
const QSet<QString>& possibleWords() {
    static const QSet<QString> words{QStringLiteral("possible"), QStringLiteral("pos"),
                                     QStringLiteral("poss"), QStringLiteral("probable")};
    return words;
}

// Reads words into traits, one at a time; a het carries over to the recessive traits after it.
class MorphTextReader {
public:
    explicit MorphTextReader(const GeneSet& genes) : m_genes(genes) {}

    // Matching uses the lowercased copy, but unknown words are taken from the original list, so
    // notes and unlisted names show them as typed. A match with false is tried before qualifiers,
    // so a listed name beats reading its first word as a qualifier; the match with true is tried
    // only when neither takes the word.
    Genotype read(const QString& text) {
        const QStringList words = GeneSet::wordsOf(text);
        QStringList lower;
        for (const QString& w : words)
            lower << w.toLower();
        for (int i = 0; i < words.size();) {
            GeneSet::Name name;
            if (const int n = m_genes.match(lower, i, false, &name)) {
                flushUnknown();
                take(name);
                i += n;
            } else if (const int q = qualifier(lower, i)) {
                flushUnknown();
                i += q;
            } else if (const int l = m_genes.match(lower, i, true, &name)) {
                flushUnknown();
                take(name);
                i += l;
            } else {
                // The form is fixed at the first word of an unknown run, so a qualifier before the
                // run applies to the whole run, and a super or one-off possible is used up by it.
                if (m_unknown.isEmpty())
                    m_unknownForm = formNow(false);
                m_unknown << words.at(i);
                ++i;
            }
        }
        flushUnknown();
        return m_out;
    }

private:
    enum class Mode { None, Het, PossibleOnce };

    // The number of words a qualifier takes at i; 0 when there is none.
    int qualifier(const QStringList& w, int i) {
        // A percentage counts as one word ("66%") or a number followed by a separate "%", and only
        // when, after any possible words, het or hets follows; otherwise 0 is returned and the
        // word falls through to the other matches. Example: "66% pos het" skips "pos", starts a
        // 2/3 het named "66% pos het" and takes 3 words.
        const QString word = w.at(i);
        const QString next = w.value(i + 1);
        static const QRegularExpression percent(QStringLiteral("^(\\d+(?:[.,]\\d+)?)%$"));
        const QRegularExpressionMatch m = percent.match(word);
        QString number = m.hasMatch() ? m.captured(1) : QString();
        int taken = 1;
        // The fromDecimal check keeps a lone "%" after a word that is not a number from being read
        // as a percentage.
        if (number.isEmpty() && next == QLatin1String("%") && Fraction::fromDecimal(word)) {
            number = word;
            taken = 2;
        }
        if (!number.isEmpty()) {
            const std::optional<Fraction> chance = chanceFromPercent(number);
            int j = i + taken;
            while (possibleWords().contains(w.value(j)))
                ++j;
            // A percentage above 100 gives no chance and is refused the same way as a missing het.
            if (!chance || (w.value(j) != QLatin1String("het") && w.value(j) != QLatin1String("hets")))
                return 0;
            startHet(*chance, w.mid(i, j + 1 - i).join(QLatin1Char(' ')));
            return j + 1 - i;
        }
        // These all start a proven het (chance 1); "ph" and a possible word before het start a
        // half chance instead.
        if (word == QLatin1String("het") || word == QLatin1String("hets") || word == QLatin1String("dh") ||
            word == QLatin1String("th")) {
            startHet(Fraction(1), word);
            return 1;
        }
        if (word == QLatin1String("ph")) {
            startHet(Fraction(1, 2), word);
            return 1;
        }
        if (possibleWords().contains(word)) {
            if (next == QLatin1String("het") || next == QLatin1String("hets")) {
                startHet(Fraction(1, 2), word + QLatin1Char(' ') + next);
                return 2;
            }
            // A bare possible word applies to one trait only: formNow and take clear PossibleOnce
            // after a single use.
            m_mode = Mode::PossibleOnce;
            return 1;
        }
        // "double het", "triple het": the het that follows says it.
        if ((word == QLatin1String("double") || word == QLatin1String("triple") ||
             word == QLatin1String("quad") || word == QLatin1String("dbl")) &&
            (next == QLatin1String("het") || next == QLatin1String("hets")))
            return 1;
        if (word == QLatin1String("super") || word == QLatin1String("homozygous") ||
            word == QLatin1String("homo")) {
            // Super is a flag beside the mode. startHet clears it, so "super het Clown" reads
            // Clown as a het, while "het super Pastel" keeps the flag and take reads Pastel as
            // super and ends the het.
            m_super = true;
            return 1;
        }
        // Taken with no effect, because shown is already the form a trait gets with no qualifier.
        if (word == QLatin1String("visual"))
            return 1;
        return 0;
    }

    // Clearing m_modeUsed makes each new het start its own run of recessive traits.
    void startHet(const Fraction& chance, const QString& words) {
        m_mode = Mode::Het;
        m_chance = chance;
        m_modeWords = words;
        m_modeUsed = false;
        m_super = false;
    }

    // The form the next trait of unknown inheritance takes; a one-off qualifier is used up.
    Trait formNow(bool keepOnce) {
        // Super outranks a het mode; with neither, the Trait defaults stay: Visual with chance 1.
        Trait t;
        if (m_super)
            t.form = Trait::Form::Super;
        else if (m_mode == Mode::Het) {
            t.form = Trait::Form::Het;
            t.chance = m_chance;
        } else if (m_mode == Mode::PossibleOnce)
            t.form = Trait::Form::Possible;
        // Het mode survives on purpose, so an unknown word or listed name does not end a het that
        // is still running.
        if (!keepOnce) {
            m_super = false;
            if (m_mode == Mode::PossibleOnce)
                m_mode = Mode::None;
        }
        return t;
    }

    // Wild-type names end the qualifiers without adding a trait; Listed names take the current
    // form and, like unknown words, leave a het running.
    void take(const GeneSet::Name& name) {
        using Kind = GeneSet::Name::Kind;
        switch (name.kind) {
        case Kind::WildType:
            endQualifiers();
            return;
        case Kind::Super:
            add(Trait{name.morph, Trait::Form::Super, Fraction(1), true});
            endQualifiers();
            return;
        case Kind::Combination:
            add(Trait{spelled(name.morph), Trait::Form::Visual, Fraction(1), true});
            add(Trait{spelled(name.other), Trait::Form::Visual, Fraction(1), true});
            endQualifiers();
            return;
        case Kind::Listed: {
            Trait t = formNow(false);
            t.name = name.morph;
            add(t);
            return;
        }
        case Kind::Morph:
            break;
        }
        // A name with no gene counts as neither recessive nor polygenic, so it is handled like a
        // dominant below.
        const MorphGene* g = m_genes.gene(name.morph);
        const QString morph = g ? g->morph : name.morph;
        const bool recessive = g && g->inheritance == Inheritance::Recessive;
        const bool polygenic = g && g->inheritance == Inheritance::Polygenic;
        if (m_super) {
            if (recessive || polygenic)
                m_out.notes << QStringLiteral("\"super %1\": %1 has no super form; read as %1.").arg(morph);
            add(Trait{morph, recessive || polygenic ? Trait::Form::Visual : Trait::Form::Super, Fraction(1),
                      true});
            endQualifiers();
        } else if (m_mode == Mode::Het) {
            // A zero chance ("0% het") adds nothing but still marks the het used; returning before
            // endQualifiers lets the het carry on.
            if (recessive) {
                if (!m_chance.isZero())
                    add(Trait{morph, Trait::Form::Het, m_chance, true});
                m_modeUsed = true;
                return; // the het goes on to the next recessive trait
            }
            // Once the het has named a recessive trait, a non-recessive one ends it silently ("het
            // Clown Pastel": het Clown, Pastel shown); before that, a polygenic trait becomes
            // possible and any other gets a note and is shown.
            if (m_modeUsed) {
                // "het Clown Pastel": the het ended with the recessive traits.
                add(Trait{morph, Trait::Form::Visual, Fraction(1), true});
            } else if (polygenic) {
                add(Trait{morph, Trait::Form::Possible, Fraction(1), true});
            } else {
                m_out.notes << QStringLiteral("\"%1 %2\": %2 shows whenever it is carried; read as %2.")
                                   .arg(m_modeWords, morph);
                add(Trait{morph, Trait::Form::Visual, Fraction(1), true});
            }
            endQualifiers();
        } else if (m_mode == Mode::PossibleOnce) {
            // Possible on a recessive means a half chance of being carried, so it is stored as a
            // 50% het.
            if (recessive)
                add(Trait{morph, Trait::Form::Het, Fraction(1, 2), true});
            else if (polygenic)
                add(Trait{morph, Trait::Form::Possible, Fraction(1), true});
            else {
                m_out.notes << QStringLiteral("\"possible %1\": %1 shows whenever it is carried; read as %1.")
                                   .arg(morph);
                add(Trait{morph, Trait::Form::Visual, Fraction(1), true});
            }
            endQualifiers();
        } else {
            add(Trait{morph, Trait::Form::Visual, Fraction(1), true});
            endQualifiers();
        }
    }

    // The list's spelling when the gene is known, else the name unchanged.
    QString spelled(const QString& morph) const {
        const MorphGene* g = m_genes.gene(morph);
        return g ? g->morph : morph;
    }

    void endQualifiers() {
        m_mode = Mode::None;
        m_super = false;
    }

    // Unknown words between recognised ones become one trait: in "Pastel Foo Bar het Clown", "Foo
    // Bar" is one unlisted trait with a note. A zero-chance het still gets the note but no trait.
    void flushUnknown() {
        if (m_unknown.isEmpty())
            return;
        Trait t = m_unknownForm;
        t.name = m_unknown.join(QLatin1Char(' '));
        t.listed = false;
        m_unknown.clear();
        const QString list = m_genes.commonName().isEmpty()
                                 ? QStringLiteral("the morph list")
                                 : QStringLiteral("the %1 morph list").arg(m_genes.commonName());
        m_out.notes
            << QStringLiteral("%1 is not in %2: kept as a trait of unknown inheritance.").arg(t.name, list);
        if (t.form == Trait::Form::Het && t.chance.isZero())
            return;
        add(t);
    }

    // A trait named twice keeps its strongest form: super over shown over het, the higher chance.
    void add(const Trait& t) {
        // The note appears only when one side is a het and the other super or shown; a possible
        // never triggers it. "Albino het Albino" keeps the shown Albino with a note; "50% het
        // Clown het Clown" keeps the proven het. A replaced trait takes the new name spelling and
        // listed flag.
        for (Trait& had : m_out.traits) {
            if (had.name.compare(t.name, Qt::CaseInsensitive) != 0)
                continue;
            const auto strength = [](const Trait& x) {
                return x.form == Trait::Form::Super    ? 3
                       : x.form == Trait::Form::Visual ? 2
                       : x.form == Trait::Form::Het    ? 1
                                                       : 0;
            };
            if ((had.form == Trait::Form::Het) != (t.form == Trait::Form::Het) && strength(had) > 0 &&
                strength(t) > 0)
                m_out.notes << QStringLiteral("%1 is both shown and het: read as %1.").arg(t.name);
            if (strength(t) > strength(had) || (t.form == had.form && t.chance > had.chance))
                had = t;
            return;
        }
        m_out.traits << t;
    }

    const GeneSet& m_genes;
    Genotype m_out;
    Mode m_mode = Mode::None;
    Fraction m_chance{1};
    QString m_modeWords;
    bool m_modeUsed = false; // the het has named a recessive trait
    bool m_super = false;
    QStringList m_unknown;
    Trait m_unknownForm;
};

} // namespace

// A new reader for each call, since its mode, flags and output are never reset.
Genotype read(const QString& text, const GeneSet& genes) {
    return MorphTextReader(genes).read(text);
}

QString write(const Genotype& genotype, const GeneSet& genes) {
    TraitText out;
    // Two shown alleles of one gene with a combination name are written as that name.
    QSet<int> combined;
    for (int i = 0; i < genotype.traits.size(); ++i) {
        const Trait& a = genotype.traits.at(i);
        // Only shown traits with a locus can be paired, and a trait already paired is skipped.
        const int locus = a.form == Trait::Form::Visual ? genes.locusOf(a.name) : -1;
        if (locus < 0 || combined.contains(i))
            continue;
        for (int j = i + 1; j < genotype.traits.size(); ++j) {
            const Trait& b = genotype.traits.at(j);
            if (b.form != Trait::Form::Visual || genes.locusOf(b.name) != locus || combined.contains(j))
                continue;
            // The name is looked up from a's gene first, then b's, so a pair is found whichever
            // allele came first.
            QString name = genes.gene(a.name)->combinationWith(b.name);
            if (name.isEmpty())
                name = genes.gene(b.name)->combinationWith(a.name);
            if (!name.isEmpty()) {
                // The pair is placed at the lower of its two ranks.
                out.visual(std::min(genes.rank(a.name), genes.rank(b.name)), name);
                combined << i << j;
                break;
            }
        }
    }
    for (int i = 0; i < genotype.traits.size(); ++i) {
        if (combined.contains(i))
            continue;
        const Trait& t = genotype.traits.at(i);
        // Unlisted traits take 400000 plus their index, so among themselves they keep their order
        // in the genotype and sort after any listed trait ranked below that.
        const int rank = t.listed ? genes.rank(t.name) : 400000 + i;
        const MorphGene* g = t.listed ? genes.mendelian(t.name) : nullptr;
        switch (t.form) {
        case Trait::Form::Visual:
            out.visual(rank, t.name);
            break;
        case Trait::Form::Super:
            // A gene returned by mendelian gives its homozygous name; otherwise "Super " is put
            // before the name.
            out.visual(rank, g ? g->homozygousName() : QStringLiteral("Super ") + t.name);
            break;
        case Trait::Form::Het:
            out.het(rank, t.name, t.chance);
            break;
        case Trait::Form::Possible:
            out.possible(QStringLiteral("possible ") + t.name);
            break;
        }
    }
    return out.text();
}

QString chanceText(const Fraction& chance) {
    // Thirds are caught exactly before rounding, since 2/3 would round to 66.7. Else 1/2 gives
    // "50.0", chopped to "50%"; 3/200 gives "1.5%". Guards: 1/5000 rounds to "0" and becomes
    // "0.1%", 9999/10000 rounds to "100" and becomes "99.9%".
    if (chance == Fraction(2, 3))
        return QStringLiteral("66%");
    if (chance == Fraction(1, 3))
        return QStringLiteral("33%");
    QString number = QString::number(chance.toDouble() * 100.0, 'f', 1);
    if (number.endsWith(QLatin1String(".0")))
        number.chop(2);
    if (number == QLatin1String("0"))
        number = QStringLiteral("0.1");
    else if (number == QLatin1String("100") && !chance.isOne())
        number = QStringLiteral("99.9");
    return number + QLatin1Char('%');
}

// Both range ends are included: "66" to "67" give 2/3 and "33" to "33.3" give 1/3; anything else
// is divided by 100, so "50" gives 1/2 and "1.5" gives 3/200.
std::optional<Fraction> chanceFromPercent(const QString& number) {
    const std::optional<Fraction> value = Fraction::fromDecimal(number);
    if (!value || *value > Fraction(100))
        return std::nullopt;
    // The hobby's thirds, however they were rounded.
    for (const auto& [low, high, third] : {std::tuple{Fraction(66), Fraction(67), Fraction(2, 3)},
                                           std::tuple{Fraction(33), Fraction(333, 10), Fraction(1, 3)}})
        if (*value >= low && *value <= high)
            return third;
    return *value / Fraction(100);
}

} // namespace MorphText
} // namespace tovan::genetics
