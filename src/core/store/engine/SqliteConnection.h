/*
 * Declares the SQLite engine behind Connection. Instances come only from open(), which sets up the
 * handle before any caller can use it. The cursors made by prepare() reach the handle through
 * handle() and report their errors through raise().
 */
#pragma once

#include "Connection.h"

// Declared forward so this header does not need sqlite3.h.
struct sqlite3;

namespace tovan::store::engine {

// The embedded engine: one SQLite file. Rollback journal, synchronous=FULL, a busy timeout.
class SqliteConnection : public Connection {
public:
    static std::unique_ptr<SqliteConnection> open(const QString& path, int busyTimeoutMs);
    ~SqliteConnection() override;

    sqlite3* handle() const { return m_db; }
    [[noreturn]] void raise(int rc) const;

    Kind kind() const override { return Kind::Sqlite; }
    std::unique_ptr<Cursor> prepare(const QString& sql) override;
    int changes() const override;
    qint64 totalChanges() const override;
    qint64 lastInsertRowId() const override;
    bool inTransaction() const override;
    // IMMEDIATE takes the write lock at BEGIN, so a busy store is reported when the transaction
    // starts rather than at its first write.
    QString beginWrite() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString beginRead() const override { return QStringLiteral("BEGIN"); }
    QStringList tableNames() override;
    bool hasTable(const QString& sqlName) override;
    QList<QPair<QString, QList<ColumnInfo>>> allColumns() override;
    QList<ColumnInfo> columns(const QString& sqlName) override;
    bool hasColumn(const QString& sqlName, const QString& field) override;
    QList<QPair<QString, QStringList>> indexes(const QString& sqlName) override;
    QString columnDefinition(const FieldDef& field) const override;
    QStringList extraColumns() const override { return {}; }
    QString keyClause(const QStringList& quotedFields) const override {
        return QStringLiteral("PRIMARY KEY (%1)").arg(quotedFields.join(QLatin1String(", ")));
    }

private:
    explicit SqliteConnection(sqlite3* db) : m_db(db) {}
    // Owned by the connection and closed by its destructor.
    sqlite3* m_db;
};

} // namespace tovan::store::engine
