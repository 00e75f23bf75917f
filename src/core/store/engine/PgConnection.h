#pragma once

#include "Connection.h"

typedef struct pg_conn PGconn;

namespace tovan::store::engine {

// The store's tables on a PostgreSQL server (libpq). Every value travels as a parameter; names
// are kept in lower case; text columns compare bytes ("C"), as SQLite's do; every table has a row
// key of the store's own named rowid, as SQLite's tables have.
class PgConnection : public Connection {
public:
    // uri: a libpq connection string or URI. The password is libpq's business (its password file or
    // a PGPASSWORD the caller set), never ours.
    static std::unique_ptr<PgConnection> open(const QString& uri);
    ~PgConnection() override;

    PGconn* handle() const { return m_conn; }
    // The server's words for what failed, made into the store's error; the transaction the server
    // now refuses is noted as failed.
    [[noreturn]] void raise(const char* sqlState, const QString& message);
    // Runs sql with no parameters and no rows wanted.
    void run(const QString& sql);
    void noteChanges(qint64 rows) {
        m_changes = int(rows);
        m_total += rows;
    }
    void noteInsertedRowId(qint64 id) { m_lastRowId = id; }
    // The server's password-free description, for messages ("tovan on barnpc").
    QString description() const;
    int nextStatementNumber() { return ++m_statements; }

    Kind kind() const override { return Kind::Postgres; }
    std::unique_ptr<Cursor> prepare(const QString& sql) override;
    int changes() const override { return m_changes; }
    qint64 totalChanges() const override { return m_total; }
    qint64 lastInsertRowId() const override { return m_lastRowId; }
    bool inTransaction() const override;
    QString beginWrite() const override { return QStringLiteral("BEGIN"); }
    QString beginRead() const override { return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); }
    QStringList tableNames() override;
    bool hasTable(const QString& sqlName) override;
    QList<QPair<QString, QList<ColumnInfo>>> allColumns() override;
    QList<ColumnInfo> columns(const QString& sqlName) override;
    bool hasColumn(const QString& sqlName, const QString& field) override;
    QList<QPair<QString, QStringList>> indexes(const QString& sqlName) override;
    QString columnDefinition(const FieldDef& field) const override;
    QStringList extraColumns() const override;
    // A unique constraint: a primary key would refuse the empty key fields SQLite's tables may hold.
    QString keyClause(const QStringList& quotedFields) const override {
        return QStringLiteral("UNIQUE (%1)").arg(quotedFields.join(QLatin1String(", ")));
    }

private:
    explicit PgConnection(PGconn* conn) : m_conn(conn) {}
    void ensureFunctions();

    PGconn* m_conn;
    int m_changes = 0;
    qint64 m_total = 0;
    qint64 m_lastRowId = 0;
    int m_statements = 0;
};

} // namespace tovan::store::engine
