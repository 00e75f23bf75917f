#pragma once

#include "Database.h"
#include "StoreError.h"

#include <QStringList>

namespace tovan::store {

// A store start-up refuses (kind Damaged), with the file it is about.
class DamagedStoreError : public StoreError {
public:
    DamagedStoreError(const QString& path, const QString& message)
        : StoreError(Kind::Damaged, message), m_path(path) {}
    QString path() const { return m_path; }

private:
    QString m_path;
};

// What makes a store unfit to open: start-up refuses it rather than fill it with empty tables,
// and the consistency check reports it.
namespace StoreHealth {

// Tables a start may make again when missing: pick lists, the scans of a run not yet posted, and
// the report printer settings (whose templates are filled in again). Every other table holds
// keeper records.
bool isWorkingTable(const QString& sqlName);
// The program's tables the file lacks, as SQL names in catalogue order.
QStringList missingTables(Database& db);
// Missing tables and a setup row count other than one, as check lines.
QStringList problems(Database& db);

// Why a file cannot stand in for a data folder's store, empty when it can: none of the program's
// tables, a table of keeper records missing, a table of ours without the fields every layout of
// it has (another program's table of that name), a setup row count other than one. A restore
// refuses an archive over these before anything is replaced.
QStringList unfitStore(Database& db);

// Throws DamagedStoreError naming the fault and the backup folder: a 0-byte file.
void refuseEmptyFile(const QString& path, const QString& backupFolder);
// Throws DamagedStoreError: none of the program's tables (a foreign file), or a table of keeper
// records missing. Changes nothing.
void refuseDamaged(Database& db, const QString& backupFolder);

} // namespace StoreHealth

} // namespace tovan::store
