#pragma once

#include <QString>

namespace tovan::store {

class Database;

// One writing command: BEGIN IMMEDIATE ... COMMIT, rolled back unless commit() is reached.
// Inside another transaction it becomes a savepoint, so a nested failure undoes only its part.
// While another connection holds the write lock, it waits as long as the connection's busy wait
// agrees (setBusyWait in BusyWait.h), else fails as busy.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& m_db;
    QString m_savepoint;
    bool m_done = false;
};

// Several reads that see one state of the file and take its read lock once (each statement on its
// own locks and checks the file again). Only reads: nothing is written inside. Inside another
// transaction it does nothing.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& m_db;
    bool m_own = false;
};

} // namespace tovan::store
