#pragma once

#include "Fraction.h"
#include "GeneSet.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tovan::genetics {

// One trait of an animal as its morph text gives it.
struct Trait {
    enum class Form {
        Visual,  // shows: a visual recessive, a single copy of a dominant, a polygenic trait
        Super,   // the homozygous form of an incomplete dominant or dominant gene
        Het,     // carried, not shown: a recessive with the chance it is carried (1: proven)
        Possible // maybe there: a polygenic or unknown trait the keeper is not sure of
    };
    QString name; // the morph as the list spells it, or the words as typed for a trait the list lacks
    Form form = Form::Visual;
    Fraction chance{1};
    bool listed = true; // in the common name's morph list

    bool operator==(const Trait&) const = default;
};

// An animal's traits read from its morph text, with what the reading could not take as written.
struct Genotype {
    QList<Trait> traits;
    QStringList notes;

    const Trait* find(const QString& name) const;
    // The traits not in the morph list, by name.
    QStringList unlisted() const;
};

// Writes traits in the order a keeper reads them: shown traits (dominant ones first, then
// recessive, polygenic and the rest), then hets, the proven first and each chance once ("het
// Clown Piebald 66% het Albino"), then what is only possible.
class TraitText {
public:
    void visual(int rank, const QString& text);
    void het(int rank, const QString& name, const Fraction& chance);
    void possible(const QString& text);
    bool isEmpty() const { return m_visual.isEmpty() && m_het.isEmpty() && m_possible.isEmpty(); }
    bool showsTrait() const { return !m_visual.isEmpty(); }
    QString text() const;

private:
    struct Het {
        int rank;
        QString name;
        Fraction chance;
    };
    QList<QPair<int, QString>> m_visual;
    QList<Het> m_het;
    QStringList m_possible;
};

// The morph field as keepers write it, read as traits and written back canonically: visual
// traits, "het X", "66% het X", "50% het X", "possible het X", "pos het X", "ph X", "super X",
// in any letter case, several traits in one text ("Pastel het Clown Piebald": a het carries over
// to the recessive traits that follow it).
namespace MorphText {

Genotype read(const QString& text, const GeneSet& genes);
QString write(const Genotype& genotype, const GeneSet& genes);
// The chance of a het as the hobby writes it: "66%" for two in three, "33%" for one in three,
// else a percentage to one decimal ("50%", "1.5%"); never "0%" or "100%".
QString chanceText(const Fraction& chance);
// A typed percentage ("66", "66.7", "1.5") as a chance; two in three and one in three for the
// hobby's 66 and 33. Nothing when it is not a number from 0 to 100.
std::optional<Fraction> chanceFromPercent(const QString& number);

} // namespace MorphText
} // namespace tovan::genetics
