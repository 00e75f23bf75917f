#include "SqliteConnection.h"

#include "../StoreError.h"

#include <QFileInfo>
#include <QMap>
#include <sqlite3.h>

namespace tovan::store::engine {

namespace {

// Reads the value as UTF-8 together with its byte length, so the full text is kept even past an
// embedded NUL byte.
QString argText(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// tovan_fold(x): case-folded text, for comparisons that ignore case beyond ASCII.
void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // SQL NULL stays NULL rather than folding to an empty string, so NULL still compares as NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Qt's case folding covers letters outside ASCII too, which SQLite's NOCASE does not.
    const QByteArray out = argText(argv[0]).toCaseFolded().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because out is freed when this
    // function returns.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// tovan_prefix(x, p): 1 when x starts with p, ignoring case.
void prefixFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The function answers 0 rather than NULL, so NOT tovan_prefix(x, p) is true for a NULL x.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    sqlite3_result_int(ctx, argText(argv[0]).startsWith(argText(argv[1]), Qt::CaseInsensitive) ? 1 : 0);
}

// Cursor over one prepared statement. It borrows the connection for the handle and for raise(), so
// it must not outlive the SqliteConnection that made it.
class SqliteCursor : public Cursor {
public:
    SqliteCursor(SqliteConnection& conn, const QString& sql) : m_conn(conn) {
        const QByteArray utf8 = sql.toUtf8();
        const char* tail = nullptr;
        // Only the first statement is compiled. tail points just past it inside utf8, which stays
        // alive until the tail is copied below.
        const int rc = sqlite3_prepare_v2(conn.handle(), utf8.constData(), int(utf8.size()), &m_stmt, &tail);
        if (rc != SQLITE_OK)
            conn.raise(rc);
        // Text with no statement in it (empty, blanks or only comments) compiles with SQLITE_OK
        // but gives no statement, and is reported here instead of yielding a cursor that steps
        // over nothing.
        if (!m_stmt)
            throw StoreError(QStringLiteral("No SQL statement given."));
        // The remainder is kept without blanks or semicolons. "SELECT 1;" leaves an empty
        // trailingText, while "SELECT 1; DELETE FROM t" leaves "DELETE FROM t", so callers can
        // tell that a second statement was given.
        if (tail)
            m_tail = QString::fromUtf8(tail).trimmed().remove(QLatin1Char(';')).trimmed();
    }
    ~SqliteCursor() override { sqlite3_finalize(m_stmt); }

    // Parameter indexes start at 1, as SQLite numbers them.
    void bind(int index, const QVariant& value) override {
        int rc = SQLITE_OK;
        // An invalid or null QVariant binds SQL NULL whatever its type.
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool: rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0); break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            // Every integer type goes through toLongLong into a single 64-bit binding.
            case QMetaType::Short: rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong()); break;
            case QMetaType::Double:
            case QMetaType::Float: rc = sqlite3_bind_double(m_stmt, index, value.toDouble()); break;
            case QMetaType::QDate: {
                // Dates are stored as ISO year-month-day text, which sorts in date order as plain
                // text.
                const QByteArray iso = value.toDate().toString(Qt::ISODate).toUtf8();
                rc = sqlite3_bind_text(m_stmt, index, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
                break;
            }
            // Byte arrays stay blobs, so value() returns them as QByteArray.
            case QMetaType::QByteArray: {
                const QByteArray blob = value.toByteArray();
                rc = sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        // A bind error, such as an index beyond the statement's parameters, becomes a StoreError.
        if (rc != SQLITE_OK)
            m_conn.raise(rc);
    }

    bool next() override {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // Resetting after a failed step returns the statement to its start before the exception
        // leaves, so the same cursor can be reset and run again.
        sqlite3_reset(m_stmt);
        m_conn.raise(rc);
    }

    // Clearing the bindings as well means a parameter that is not bound again reads as NULL
    // instead of keeping its previous value.
    void reset() override {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

    int columnCount() const override { return sqlite3_column_count(m_stmt); }
    QString columnName(int column) const override { return QString::fromUtf8(sqlite3_column_name(m_stmt, column)); }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_stmt, column); }
    bool isNull(int column) const override { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    bool isReadOnly() const override { return sqlite3_stmt_readonly(m_stmt) != 0; }
    QString trailingText() const override { return m_tail; }

    // The result follows each cell's own storage class, not the column's declared type: an integer
    // stored in a text column still comes back as a qlonglong.
    QVariant value(int column) const override {
        switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, column));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                              sqlite3_column_bytes(m_stmt, column)));
        case SQLITE_BLOB: {
            const char* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
            return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
        }
        default: return {};
        }
    }

private:
    SqliteConnection& m_conn;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_tail;
};

// Reads four consecutive cells starting at first: the name, the declared type, the not-null flag
// (any non-zero value is true) and the primary-key position (0 when the column is not part of the
// key).
ColumnInfo columnAt(const QVariantList& r, int first) {
    return {r.at(first).toString(), r.at(first + 1).toString(), r.at(first + 2).toInt() != 0,
            r.at(first + 3).toInt()};
}

} // namespace

// The path is made absolute first, so a working directory changed later does not affect which file
// is opened. FULLMUTEX serializes calls on the handle across threads.
std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path, int busyTimeoutMs) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFileInfo(path).absoluteFilePath().toUtf8().constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // On failure SQLite may still return a handle that carries the message. With no handle at
        // all, lack of memory is the cause, and closing a null handle does nothing.
        const QString msg = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("out of memory");
        sqlite3_close_v2(raw);
        throw StoreError(QStringLiteral("Cannot open %1: %2").arg(path, msg));
    }
    std::unique_ptr<SqliteConnection> conn(new SqliteConnection(raw));
    // Extended codes let raise() tell a primary-key or unique failure apart from a CHECK failure.
    // With plain codes both would arrive as SQLITE_CONSTRAINT and fall to the default branch.
    sqlite3_extended_result_codes(raw, 1);
    // Waits up to busyTimeoutMs for another process's lock before a statement fails as busy.
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    // Declaring the functions deterministic lets SQLite use them where it requires deterministic
    // functions, such as index expressions.
    sqlite3_create_function_v2(raw, "tovan_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldFunction,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(raw, "tovan_prefix", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               prefixFunction, nullptr, nullptr, nullptr);
    // A shared folder may be reached by several workstations: WAL needs shared memory, so keep the
    // rollback journal.
    conn->query(QStringLiteral("PRAGMA journal_mode=DELETE"));
    conn->query(QStringLiteral("PRAGMA synchronous=FULL"));
    conn->query(QStringLiteral("PRAGMA foreign_keys=OFF"));
    return conn;
}

SqliteConnection::~SqliteConnection() { sqlite3_close_v2(m_db); }

// Always throws. The message is read first, from the handle's most recent error.
void SqliteConnection::raise(int rc) const {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    switch (rc) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        throw StoreError(StoreError::Kind::DuplicateKey, QStringLiteral("Key violation. %1").arg(msg));
    // The CHECK constraints that columnDefinition writes are text-length limits, so a CHECK
    // failure is reported as text too long.
    case SQLITE_CONSTRAINT_CHECK:
        throw StoreError(StoreError::Kind::TooLong, QStringLiteral("Text is too long for its field. %1").arg(msg));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw StoreError(StoreError::Kind::Busy,
                         QStringLiteral("The data is in use by another workstation. %1").arg(msg));
    default: throw StoreError(msg);
    }
}

std::unique_ptr<Cursor> SqliteConnection::prepare(const QString& sql) {
    return std::make_unique<SqliteCursor>(*this, sql);
}

int SqliteConnection::changes() const { return sqlite3_changes(m_db); }
qint64 SqliteConnection::totalChanges() const { return sqlite3_total_changes64(m_db); }
qint64 SqliteConnection::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }
// SQLite leaves autocommit mode only inside an explicit BEGIN, so zero means a transaction is
// open.
bool SqliteConnection::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

// Returns user tables in name order; SQLite's own sqlite_ tables are left out.
QStringList SqliteConnection::tableNames() {
    QStringList out;
    for (const QVariantList& r :
         query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                              "ORDER BY name")))
        out << r.at(0).toString();
    return out;
}

bool SqliteConnection::hasTable(const QString& sqlName) {
    return query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"),
                 {sqlName})
               .value(0)
               .value(0)
               .toInt() > 0;
}

// Every table's layout in one statement: opening a store reads them all.
QList<QPair<QString, QList<ColumnInfo>>> SqliteConnection::allColumns() {
    // Rows come ordered by table and then by column position, and are grouped under the lower-case
    // table name. The QMap then hands the tables back sorted by that name.
    QMap<QString, QList<ColumnInfo>> tables;
    for (const QVariantList& r :
         query(QStringLiteral("SELECT m.name, p.name, p.type, p.\"notnull\", p.pk FROM sqlite_master m, "
                              "pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' "
                              "ORDER BY m.name, p.cid")))
        tables[r.at(0).toString().toLower()] << columnAt(r, 1);
    QList<QPair<QString, QList<ColumnInfo>>> out;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        out << qMakePair(it.key(), it.value());
    return out;
}

// Columns come back in the table's own order (cid), read by columnAt from cell 0.
QList<ColumnInfo> SqliteConnection::columns(const QString& sqlName) {
    QList<ColumnInfo> out;
    // the same columns as the all-tables read: PRAGMA table_info puts dflt_value before pk
    for (const QVariantList& r :
         query(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"), {sqlName}))
        out << columnAt(r, 0);
    return out;
}

// The result is SQLITE_OK only when both the table and the column exist in the main schema; any
// other result counts as absent.
bool SqliteConnection::hasColumn(const QString& sqlName, const QString& field) {
    // The upgrade check at every start asks for many columns: the engine's loaded schema answers
    // without a query (names matched ignoring letter case, as the engine does).
    return sqlite3_table_column_metadata(m_db, "main", sqlName.toUtf8().constData(), field.toUtf8().constData(),
                                         nullptr, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One row per indexed column, ordered by index name and then position within the index. A new
// entry starts whenever the name changes: rows (a, Id), (a, Date), (b, Code) give [(a, [Id,
// Date]), (b, [Code])]. A table with no indexes gives an empty list.
QList<QPair<QString, QStringList>> SqliteConnection::indexes(const QString& sqlName) {
    QList<QPair<QString, QStringList>> out;
    for (const QVariantList& r :
         query(QStringLiteral("SELECT l.name, i.name FROM pragma_index_list(?) l, pragma_index_info(l.name) i "
                              "ORDER BY l.name, i.seqno"),
               {sqlName})) {
        if (out.isEmpty() || out.last().first != r.at(0).toString())
            out << qMakePair(r.at(0).toString(), QStringList());
        out.last().second << r.at(1).toString();
    }
    return out;
}

QString SqliteConnection::columnDefinition(const FieldDef& field) const {
    // Double quotes inside the name are doubled, so a field named a"b is written "a""b". The
    // quoted form is used again in the CHECK.
    const QString name = QLatin1Char('"') + QString(field.name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                         QLatin1Char('"');
    QString def = name + QLatin1Char(' ') + sqlTypeOf(field);
    if (field.required)
        def += QLatin1String(" NOT NULL");
    // Text fields get a length limit on the stored value: width 30 gives CHECK (length("Name") <=
    // 30). A longer value fails with SQLITE_CONSTRAINT_CHECK, which raise() reports as too long.
    if (field.type == FieldType::Text)
        def += QStringLiteral(" CHECK (length(%1) <= %2)").arg(name).arg(field.width);
    return def;
}

} // namespace tovan::store::engine
