#pragma once

#include "HetProof.h"
#include "MorphGenes.h"
#include "PairingCross.h"

#include <QList>
#include <QString>
#include <optional>

namespace tovan::store {
class Database;
}
namespace tovan::breeding {
struct ClutchRecord;
}

namespace tovan::genetics {

// The genetics of the collection's animals: a pairing of two animals (or two typed morphs) worked
// out, what a parent's clutches proved and writing that into its morph. The Pairing Planner, the
// clutch record and `tovan-cli genetics` all come here. Refusals are GeneticsErrors.
class PairingPlanner {
public:
    struct Animal {
        QString id;
        QString name;
        QString commonName;
        QString morph;
        QString sex;
        // "M1  Zeus  (Pastel het Clown)" for pick lists.
        QString caption() const;
    };
    // A pairing as worked out, with the genes it was read by.
    struct Plan {
        QString commonName;
        GeneSet genes;
        CrossResult result;
    };

    explicit PairingPlanner(store::Database& db) : m_db(db) {}

    std::optional<Animal> animal(const QString& id) const;
    // The animals of a common name that can take this part: sex "M" gives males and animals of
    // unknown sex, "F" females and those of unknown sex. Dead and sold animals are left out.
    QList<Animal> candidates(const QString& commonName, const QString& sex) const;

    // Two typed morphs of one common name (or species).
    Plan crossTexts(const QString& commonOrSpecies, const QString& sireMorph, const QString& damMorph) const;
    // Two animals of the collection: refused when one is missing, of the wrong sex for its part,
    // or of another common name.
    Plan crossAnimals(const QString& sireId, const QString& damId) const;
    // An animal with a typed mate ("" for the other animal: a clutch whose male is not in the
    // collection is worked out with its male morph).
    Plan crossWithTyped(const QString& commonName, const QString& sireId, const QString& sireMorph,
                        const QString& damId, const QString& damMorph) const;

    // The pair of a breeding record of `animalId` with its mate: the male of the two is the sire
    // (the animal whose Sex is "M", else the mate), a mate not in the collection by its morph.
    struct Pair {
        QString sireId;
        QString sireMorph;
        QString damId;
    };
    Pair pairOf(const QString& animalId, const QString& mateId, const QString& mateMorph) const;

    // The young a clutch's pairing should give, for the clutch record: "Of 6: Pastel Clown 25%
    // (1.5), ...", counted in its final number (else its good eggs or young); the reason when the
    // pairing cannot be worked out, "" when the clutch names no parents.
    QString clutchOutlook(const breeding::ClutchRecord& clutch) const;
    // The number of young a clutch's outcomes are counted in; 0 when none is recorded.
    static int clutchYoung(const breeding::ClutchRecord& clutch);

    // What the parent's recorded clutches proved about its possible hets.
    HetProofResult proof(const QString& parentId) const;
    // Writes the proof's morph into the parent's record, in one transaction, when the stored morph
    // still reads as the proof read it; refused (the proof is stale, the text too long) otherwise.
    void applyProof(const QString& parentId, const HetProofResult& proof);

private:
    Animal required(const QString& id, const QString& role) const;

    store::Database& m_db;
};

} // namespace tovan::genetics
