#pragma once

#include "GeneSet.h"
#include "MorphGene.h"

#include <QString>
#include <optional>

namespace tovan::store {
class Database;
}

namespace tovan::genetics {

// The genes of the morph lists, in the program's own table morphgene: one row per morph of a
// common name that has its inheritance set. The species editor and `tovan-cli genetics gene`
// set them; the parser, the calculator and the proof read them as a GeneSet.
class MorphGenes {
public:
    explicit MorphGenes(store::Database& db) : m_db(db) {}

    // The common name as the species list spells it, found by its common or scientific name.
    std::optional<QString> commonNameOf(const QString& commonOrSpecies) const;
    // The morph list of a common name with the genes set for it.
    GeneSet load(const QString& commonName) const;
    std::optional<MorphGene> gene(const QString& commonName, const QString& morph) const;
    // Sets a morph's genes (replacing what was set). Refused with a GeneticsError naming why: no
    // such common name or morph, a super form or lethal flag for a gene without one, alleles of
    // one gene on different sex chromosomes, a combination with a morph of another gene.
    void set(const QString& commonName, const MorphGene& gene);
    // Takes a morph's genes away; false when none were set.
    bool remove(const QString& commonName, const QString& morph);

    // The step that brings the table to a data folder: every listed morph whose Expression names
    // an inheritance ("Recessive", "Co-dominant", "Dominant", "Polygenic", "Line bred") gets it,
    // unless its genes are set already. Its own transaction (a savepoint inside a caller's).
    static void fillFromExpressions(store::Database& db);

private:
    store::Database& m_db;
};

} // namespace tovan::genetics
