#pragma once

#include "../TableDef.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace tovan::store::engine {

// One compiled statement of an engine. Parameters are 1-based; columns 0-based.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual void bind(int index, const QVariant& value) = 0;
    virtual bool next() = 0;   // runs on the first call; true while a row is available
    virtual void reset() = 0;  // back to the start, parameters cleared
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QVariant value(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual bool isReadOnly() const = 0;
    virtual QString trailingText() const = 0;
};

// A column as the engine's catalogue describes it, in table order.
struct ColumnInfo {
    QString name;
    QString type;   // declared type in the SQLite spelling (CHAR(n), INTEGER, FLOAT, ...)
    bool notNull = false;
    int keyPosition = 0; // 1-based place in the primary key, 0 when not part of it
};

enum class Kind { Sqlite, Postgres };

// What the store needs of a database engine. Everything above the store speaks SQL in one dialect
// (SQLite's spelling, `?` parameters, the row key named rowid); an engine that speaks otherwise
// translates it.
class Connection {
public:
    virtual ~Connection() = default;
    virtual Kind kind() const = 0;
    virtual std::unique_ptr<Cursor> prepare(const QString& sql) = 0;

    virtual int changes() const = 0;
    virtual qint64 totalChanges() const = 0;
    virtual qint64 lastInsertRowId() const = 0;
    virtual bool inTransaction() const = 0;
    // The statement that starts a writing transaction holding the store's write lock.
    virtual QString beginWrite() const = 0;
    // The statement that starts a read of one consistent state.
    virtual QString beginRead() const = 0;

    virtual QStringList tableNames() = 0;
    virtual bool hasTable(const QString& sqlName) = 0;
    // Every table's columns (lower-case table name -> columns).
    virtual QList<QPair<QString, QList<ColumnInfo>>> allColumns() = 0;
    virtual QList<ColumnInfo> columns(const QString& sqlName) = 0;
    virtual bool hasColumn(const QString& sqlName, const QString& field) = 0;
    // The table's indexes by name, each with its columns in order (the engine's own row key left out).
    virtual QList<QPair<QString, QStringList>> indexes(const QString& sqlName) = 0;
    // Column definition for CREATE TABLE / ALTER TABLE ADD COLUMN: type, NOT NULL, the width check.
    virtual QString columnDefinition(const FieldDef& field) const = 0;
    // The table's key in CREATE TABLE (rows with an empty key field allowed, as SQLite allows them).
    virtual QString keyClause(const QStringList& quotedFields) const = 0;
    // Definitions the engine adds to every table it creates (its row key).
    virtual QStringList extraColumns() const = 0;

protected:
    // Every row of a statement of the engine's own (its catalogue reads).
    QList<QVariantList> query(const QString& sql, const QVariantList& params = {});
};

} // namespace tovan::store::engine
