#pragma once

#include "Fraction.h"
#include "GeneSet.h"
#include "MorphText.h"
#include "Punnett.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tovan::genetics {

// A clutch of the parent as the proof reads it: the mate and the young whose morphs were recorded.
struct ProofClutch {
    struct Hatchling {
        QString id;
        QString morph; // what the keeper saw
        QString sex;   // "M", "F", anything else unknown
    };
    QString clutchId;
    QString mateId;    // empty when the mate is not in the collection
    QString mateMorph; // the mate's morph text (or the clutch's male morph); with no ID nor morph
                       // the mate is unknown and the clutch is not counted
    QList<Hatchling> hatchlings;
    int unrecorded = 0; // hatchlings without a morph yet: not counted
};

// One possible het of the parent, before and after its clutches.
struct HetFinding {
    QString morph;
    Fraction before;
    double after = 0; // 1 exactly when proven
};

struct HetProofResult {
    QList<HetFinding> findings;
    QStringList reasoning;
    QString morphBefore; // the parent's morph as the program writes it
    QString morphAfter;  // the same with the chances after the clutches
    bool changed() const { return morphAfter != morphBefore; }
};

// What a possible het parent's clutches proved: each possible het updated by Bayes' rule from the
// hatchlings' recorded looks. A 50% possible het bred to a visual that gives six normal-looking
// young is 1 in 65 likely het afterwards; one visual young proves it.
namespace HetProof {

HetProofResult work(const GeneSet& genes, const Genotype& parent, Sex parentSex, const QString& parentName,
                    const QList<ProofClutch>& clutches);

} // namespace HetProof
} // namespace tovan::genetics
