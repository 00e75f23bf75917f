#pragma once

#include "Fraction.h"
#include "GeneSet.h"
#include "MorphText.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tovan::genetics {

enum class OffspringSex { Any, Male, Female };

// One kind of young a pairing gives.
struct OutcomeRow {
    QString name; // canonical ("Pastel het Clown"), "Normal" when nothing shows or is carried
    OffspringSex sex = OffspringSex::Any; // set where a sex-linked gene makes the sexes differ
    Fraction chance;
    bool showsTrait = false; // a trait shows (not only hets or possibilities)

    // The name with the sex where it is set: "Albino (male)".
    QString label() const;
};

struct CrossResult {
    QList<OutcomeRow> rows; // most likely first; the chances make 1
    QStringList notes;      // how the parents' texts were read, forms that never hatch
    QString sireText;       // the parents' morphs as the program writes them
    QString damText;
};

// What a clutch of good eggs may hold: the expected number of each kind, and the chance of at
// least one of the rarest kind that shows a trait.
struct ClutchForecast {
    int eggs = 0;
    QList<double> expected; // by row
    int rarest = -1;        // row index, -1 when no kind shows a trait
    double atLeastOne = 0;
};

// The calculator: every gene worked out on its own Punnett square, then combined; lethal forms
// taken out and the rest made up to 100%; polygenic and unknown traits passed on as "possible".
namespace PairingCross {

CrossResult work(const GeneSet& genes, const Genotype& sire, const Genotype& dam);
ClutchForecast forecast(const CrossResult& result, int goodEggs);
// "25.00": a chance as a percentage with two decimals.
QString percentText(const Fraction& chance);
// More kinds of young than this is refused: leave some traits out.
constexpr int MaxOutcomes = 20000;

} // namespace PairingCross
} // namespace tovan::genetics
