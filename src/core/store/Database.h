#pragma once

#include "TableDef.h"

#include <QHash>
#include <QHashFunctions>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <unordered_map>

struct sqlite3;

namespace tovan::store {

namespace engine {
class Connection;
class SqliteConnection;
enum class Kind;
} // namespace engine

class Database;
class Statement;

// A prepared statement lent by the connection: reset and unbound when the lease ends, then kept
// for the next use of the same SQL, so a statement run at every move is compiled once.
class StatementLease {
public:
    StatementLease(StatementLease&& other) noexcept;
    StatementLease& operator=(StatementLease&&) = delete;
    ~StatementLease();
    Statement& operator*() const { return *m_statement; }
    Statement* operator->() const { return m_statement.get(); }

private:
    friend class Database;
    StatementLease(Database* db, QString sql, std::unique_ptr<Statement> statement);
    Database* m_db;
    QString m_sql;
    std::unique_ptr<Statement> m_statement;
};

// The data folder's store (alias hh): its SQLite file (rollback journal, synchronous=FULL, busy
// timeout), or the tables on a database server.
class Database {
public:
    static constexpr int BusyTimeoutMs = 10000;

    // Opens a SQLite file, creating an empty one when missing.
    static std::unique_ptr<Database> open(const QString& path);
    // Connects to the tables on a PostgreSQL server (a libpq connection URI or string).
    static std::unique_ptr<Database> openServer(const QString& uri);
    // Takes over an open engine connection; path names it in messages.
    static std::unique_ptr<Database> adopt(std::unique_ptr<engine::Connection> connection, const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const { return m_path; }
    engine::Kind engineKind() const;
    bool isServer() const { return m_sqlite == nullptr; }
    engine::Connection& connection() const { return *m_conn; }
    // The SQLite handle of an embedded store; nullptr on a server.
    sqlite3* handle() const;

    // A statement for sql from the connection's cache (prepared anew when the same SQL is in use).
    StatementLease prepare(const QString& sql);
    void exec(const QString& sql, const QVariantList& params = {});
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    int changes() const;
    qint64 totalChanges() const; // rows written on this connection since it opened
    qint64 lastInsertRowId() const;
    bool inTransaction() const;
    QString beginWriteSql() const;
    QString beginReadSql() const;

    // The layout as the file has it (learned from the file, cached until it changes).
    bool hasTable(const QString& name);
    const TableDef& layout(const QString& name);
    bool hasColumn(const QString& table, const QString& field);
    QStringList tableNames();
    // The columns of the table's first index by name (its key where it has no primary key).
    QStringList firstIndexColumns(const QString& table);
    // ALTER TABLE ADD COLUMN unless the column is there; true when added.
    bool addColumn(const QString& table, const FieldDef& field);
    void createTable(const TableDef& def, const std::function<bool(const FieldDef&)>& keep = {},
                     const QString& asName = {});
    void createIndexes(const TableDef& def, const QString& onName = {});
    void forgetLayouts() {
        m_layouts.clear();
        m_allLayoutsRead = false;
    }

    // How dates read and write as text: "MM/dd/yyyy" with the US date option, else "dd/MM/yyyy".
    void setDateTextFormat(const QString& format) { m_dateTextFormat = format; }
    const QString& dateTextFormat() const { return m_dateTextFormat; }

private:
    friend class StatementLease;
    Database(std::unique_ptr<engine::Connection> connection, QString path);
    void giveBack(const QString& sql, std::unique_ptr<Statement> statement);
    void readAllLayouts();

    std::unique_ptr<engine::Connection> m_conn;
    engine::SqliteConnection* m_sqlite = nullptr;
    struct SqlHash {
        std::size_t operator()(const QString& sql) const noexcept { return qHash(sql); }
    };
    std::unordered_map<QString, std::unique_ptr<Statement>, SqlHash> m_statements;
    QString m_path;
    QHash<QString, TableDef> m_layouts;
    bool m_allLayoutsRead = false;
    QString m_dateTextFormat = QStringLiteral("MM/dd/yyyy");
};

QString quoteIdentifier(const QString& name);

} // namespace tovan::store
