#pragma once

#include <QString>

namespace tovan::store {

class Database;

// One writing command: BEGIN IMMEDIATE ... COMMIT, rolled back unless commit() is reached.
// Inside another transaction it becomes a savepoint, so a nested failure undoes only its part.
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

} // namespace tovan::store
