#include "Transaction.h"

#include "Database.h"

#include <atomic>

namespace tovan::store {

Transaction::Transaction(Database& db) : m_db(db) {
    if (db.inTransaction()) {
        static std::atomic<int> counter{0};
        m_savepoint = QStringLiteral("tovan_sp%1").arg(++counter);
        db.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

Transaction::~Transaction() {
    if (m_done)
        return;
    try {
        if (m_savepoint.isEmpty()) {
            if (m_db.inTransaction())
                m_db.exec(QStringLiteral("ROLLBACK"));
        } else {
            m_db.exec(QStringLiteral("ROLLBACK TO ") + m_savepoint);
            m_db.exec(QStringLiteral("RELEASE ") + m_savepoint);
        }
    } catch (...) {
        // a failed rollback leaves the engine to undo the journal at the next open
    }
    // Layout changes (ALTER TABLE) may have been undone.
    m_db.forgetLayouts();
}

void Transaction::commit() {
    if (m_savepoint.isEmpty())
        m_db.exec(QStringLiteral("COMMIT"));
    else
        m_db.exec(QStringLiteral("RELEASE ") + m_savepoint);
    m_done = true;
}

ReadTransaction::ReadTransaction(Database& db) : m_db(db) {
    if (!db.inTransaction()) {
        db.exec(QStringLiteral("BEGIN"));
        m_own = true;
    }
}

ReadTransaction::~ReadTransaction() {
    if (!m_own || !m_db.inTransaction())
        return;
    try {
        m_db.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // nothing was written: the read lock goes with the statement's end
    }
}

} // namespace tovan::store
