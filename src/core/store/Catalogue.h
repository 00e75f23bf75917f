#pragma once

#include "TableDef.h"

namespace tovan::store {

// The seventeen tables of the data model at the present layout, in their field order.
class Catalogue {
public:
    static const QList<TableDef>& tables();
    // Working tables of the program's own beside the seventeen (not part of the layout other
    // tools read, not exported or replaced by a restore): made whenever a store lacks them.
    // stationbatch: the digest of the batch each station last posted. morphgene: the inheritance
    // of each morph of a common name (genetics::MorphGenes). pairingplan: the outcomes of the
    // pairings the "Pairing Plan" report prints, filled just before it runs.
    static const QList<TableDef>& ownTables();
    // The seventeen and the own tables that hold the keeper's data (morphgene, stationbatch): what
    // a restore brings back and a CSV export writes. pairingplan is refilled before each use.
    static const QList<TableDef>& carriedTables();
    static const TableDef* findCarried(const QString& name);
    // A table of either list: what a report file may read.
    static const TableDef* findReadable(const QString& name);
    // Accepts the file name ("Species.DB"), the SQL name ("species") or either in any case.
    static const TableDef* find(const QString& name);
    static const TableDef& get(const QString& name);
    // "Master.db" -> "master"
    static QString sqlNameOf(const QString& fileOrSqlName);
};

} // namespace tovan::store
