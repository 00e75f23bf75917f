#include "Transaction.h"

#include "BusyWait.h"
#include "Database.h"
#include "StoreError.h"

#include <atomic>

namespace tovan::store {

namespace {
// Runs sql again while another connection holds the write lock and the connection's busy wait
// says to go on waiting.
void execWaiting(Database& db, const QString& sql) {
    for (;;) {
        try {
            db.exec(sql);
            return;
        } catch (const StoreError& e) {
            if (e.kind() != StoreError::Kind::Busy || !keepWaiting(db))
                throw;
        }
    }
}
} // namespace

Transaction::Transaction(Database& db) : m_db(db) {
    if (db.inTransaction()) {
        static std::atomic<int> counter{0};
        m_savepoint = QStringLiteral("tovan_sp%1").arg(++counter);
        db.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        execWaiting(db, db.beginWriteSql());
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
        execWaiting(m_db, QStringLiteral("COMMIT")); // readers of other workstations may hold it up
    else
        m_db.exec(QStringLiteral("RELEASE ") + m_savepoint);
    m_done = true;
}

ReadTransaction::ReadTransaction(Database& db) : m_db(db) {
    if (!db.inTransaction()) {
        db.exec(db.beginReadSql());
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
