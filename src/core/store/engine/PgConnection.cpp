/*
 * Runs the store's SQLite-dialect SQL on a PostgreSQL server through libpq. PgCursor translates
 * each statement once, sends its parameters as text with PQexecParams on the first next(), and
 * turns result columns back into QVariants. It hides the server's rowid column unless the query
 * named it. PgConnection opens the connection, creates the helper functions and the date domain
 * that translated SQL relies on, and reads the catalogue into engine-neutral ColumnInfo and index
 * lists. It also turns server SQLSTATEs into StoreError kinds. A failing write inside a
 * transaction is wrapped in a savepoint, so only that statement is undone.
 */
#include "PgConnection.h"

#include "../Catalogue.h"
#include "../StoreError.h"
#include "PgDialect.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <vector>

namespace tovan::store::engine {

namespace {

// These are the built-in type OIDs used to declare parameter types when sending and to recognise
// bytea in results.
constexpr Oid ByteaOid = 17;
constexpr Oid Int8Oid = 20;
constexpr Oid Float8Oid = 701;
constexpr Oid TextOid = 25;

// Lets Result own a PGresult, so every exit path, throws included, clears it.
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Returns empty when r is null or carries no SQLSTATE, so a comparison against any state is simply
// false.
QString sqlStateOf(const PGresult* r) {
    const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return s ? QString::fromLatin1(s) : QString();
}

// Prefers the result's primary message and falls back to the connection's last error when there is
// no result. A detail field, when present, is appended as "message (detail)".
QString messageOf(PGconn* conn, const PGresult* r) {
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    QString msg = QString::fromUtf8(primary ? primary : PQerrorMessage(conn)).trimmed();
    if (const char* detail = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL) : nullptr)
        msg += QStringLiteral(" (%1)").arg(QString::fromUtf8(detail).trimmed());
    return msg;
}

// Our field names in their own spelling: a server keeps names in lower case.
const QHash<QString, QString>& canonicalNames() {
    // Built once, on first use, from both catalogue lists; when two fields share a lower-case
    // name, the later insert replaces the earlier.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> all;
        for (const QList<TableDef>* list : {&Catalogue::tables(), &Catalogue::ownTables()})
            for (const TableDef& t : *list)
                for (const FieldDef& f : t.fields)
                    all.insert(f.name.toLower(), f.name);
        return all;
    }();
    return names;
}

// Looks only at the first space-separated word, upper-cased. execute() never wraps these
// statements in its per-statement savepoint.
bool controlsTransaction(const QString& sql) {
    static const QStringList words{QStringLiteral("BEGIN"),    QStringLiteral("COMMIT"),  QStringLiteral("END"),
                                   QStringLiteral("ROLLBACK"), QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"),
                                   QStringLiteral("SET"),      QStringLiteral("SHOW")};
    const QString first = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return words.contains(first);
}

// The query runs lazily on the first next(). Before that, columnCount() and columnName() prepare
// and describe the statement without running it. m_columns maps the caller's 0-based column
// numbers to result columns and skips a hidden rowid.
class PgCursor : public Cursor {
public:
    PgCursor(PgConnection& conn, const QString& sql)
        : m_conn(conn), m_sql(translateForPostgres(sql)), m_control(controlsTransaction(sql)) {
        // The check runs after translation, so a statement that translates to nothing is refused
        // at prepare time.
        if (m_sql.text.trimmed().isEmpty())
            throw StoreError(QStringLiteral("No SQL statement given."));
        // Keeps one slot per parameter the translation counted; slots never bound stay invalid and
        // are sent as SQL NULL.
        m_params.resize(m_sql.parameters);
    }

    // The index is 1-based: for a statement with 3 parameters, bind(4, …) throws rather than
    // growing the list.
    void bind(int index, const QVariant& value) override {
        if (index < 1 || index > int(m_params.size()))
            throw StoreError(QStringLiteral("Parameter %1 out of range (the statement takes %2).")
                                 .arg(index)
                                 .arg(m_params.size()));
        m_params[index - 1] = value;
    }

    bool next() override {
        if (!m_executed)
            execute();
        // A statement translated to return the new row key yields no rows to the caller, because
        // execute() has already recorded the row id and the change count.
        if (m_sql.returnsRowKey)
            return false;
        // m_row starts at -1, so the first call moves to row 0; with 0 tuples, next() returns
        // false at once.
        ++m_row;
        return m_res && m_row < PQntuples(m_res.get());
    }

    // Drops the result, so the next next() runs the statement again with whatever is bound then.
    void reset() override {
        m_res.reset();
        m_executed = false;
        m_row = -1;
        for (QVariant& p : m_params)
            p = QVariant();
    }

    int columnCount() const override {
        describe();
        return int(m_columns.size());
    }

    // The server reports names in lower case. The spelling the statement itself used is preferred,
    // then the catalogue field's spelling: if a field is spelled "Id", the column "id" reads back
    // as "Id".
    QString columnName(int column) const override {
        describe();
        const QString lower = QString::fromUtf8(PQfname(shape(), m_columns.at(column)));
        if (const auto it = m_sql.spellings.constFind(lower); it != m_sql.spellings.constEnd())
            return *it;
        return canonicalNames().value(lower, lower);
    }

    // Reads the current row, so it is valid only after next() returned true.
    bool isNull(int column) const override { return PQgetisnull(m_res.get(), m_row, m_columns.at(column)) != 0; }

    // Parses the text form; text that is not a number reads as 0.
    qint64 integer(int column) const override {
        return QByteArray(PQgetvalue(m_res.get(), m_row, m_columns.at(column))).toLongLong();
    }

    QVariant value(int column) const override {
        const int c = m_columns.at(column);
        if (PQgetisnull(m_res.get(), m_row, c))
            return {};
        const char* v = PQgetvalue(m_res.get(), m_row, c);
        // Results come in text format, so the column's type decides how to parse. Boolean fields,
        // stored as smallint, come through the integer branch; a server boolean gives 1 or 0.
        switch (PQftype(m_res.get(), c)) {
        case 20: // int8
        case 21: // int2
        case 23: // int4
        case 26: // oid
            return QVariant(qlonglong(QByteArray(v).toLongLong()));
        case 700:  // float4
        case 701:  // float8
        case 1700: // numeric
            return QVariant(QByteArray(v).toDouble());
        case 16: return QVariant(qlonglong(v[0] == 't' ? 1 : 0));
        // Escaped text is unescaped into a fresh buffer, copied, then freed with PQfreemem.
        case ByteaOid: {
            size_t length = 0;
            unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &length);
            QByteArray bytes(reinterpret_cast<const char*>(raw), qsizetype(length));
            PQfreemem(raw);
            return QVariant(bytes);
        }
        // Everything else is read as UTF-8 text using the value's byte length.
        default: return QVariant(QString::fromUtf8(v, PQgetlength(m_res.get(), m_row, c)));
        }
    }

    bool isReadOnly() const override { return m_sql.readOnly; }
    QString trailingText() const override { return m_sql.trailing; }

private:
    // Before execution, the prepared description stands in for the result, so column names are
    // known without running the statement.
    const PGresult* shape() const { return m_res ? m_res.get() : m_described.get(); }

    // The columns shown: a server's row key only where the query asked for it.
    void mapColumns(const PGresult* r) const {
        m_columns.clear();
        // Only a column named exactly rowid is hidden, and only when the statement did not mention
        // the row key. For result columns rowid, id, name, cursor columns 0 and 1 map to result
        // columns 1 and 2.
        for (int i = 0; i < PQnfields(r); ++i)
            if (m_sql.mentionsRowKey || QByteArray(PQfname(r, i)) != "rowid")
                m_columns << i;
    }

    // Columns known before the statement runs (a query's header).
    void describe() const {
        // Runs at most once per execution: an existing result or description is reused.
        if (m_res || m_described)
            return;
        PGconn* pg = m_conn.handle();
        // Prepares under the unnamed statement name, replacing any earlier unnamed statement on
        // this connection; the server infers the parameter types.
        Result prepared(PQprepare(pg, "", m_sql.text.toUtf8().constData(), m_sql.parameters, nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
            m_conn.raise(PQresultErrorField(prepared.get(), PG_DIAG_SQLSTATE), messageOf(pg, prepared.get()));
        m_described.reset(PQdescribePrepared(pg, ""));
        if (PQresultStatus(m_described.get()) != PGRES_COMMAND_OK) {
            // Moved into a Result, so the failed description is freed while raise() throws.
            const Result failed(m_described.release());
            m_conn.raise(PQresultErrorField(failed.get(), PG_DIAG_SQLSTATE), messageOf(pg, failed.get()));
        }
        mapColumns(m_described.get());
    }

    // With typed false, ordinary parameters go untyped, so the server infers their types from
    // context. With typed true, used for the retry, integers and booleans are pinned to int8,
    // doubles to float8 and other text to text. Bytes are always typed bytea; dates are never
    // typed.
    Result send(bool typed) {
        std::vector<QByteArray> texts(m_params.size());
        std::vector<const char*> values(m_params.size(), nullptr);
        std::vector<int> lengths(m_params.size(), 0);
        std::vector<int> formats(m_params.size(), 0);
        std::vector<Oid> types(m_params.size(), 0);
        for (size_t i = 0; i < m_params.size(); ++i) {
            const QVariant& v = m_params[i];
            // A null value keeps its null pointer, which libpq sends as SQL NULL.
            if (!v.isValid() || v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::Bool:
                // Booleans go as the integers 1 and 0, matching the smallint columns they are
                // stored in.
                texts[i] = v.toBool() ? "1" : "0";
                types[i] = typed ? Int8Oid : 0;
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
                texts[i] = QByteArray::number(v.toLongLong());
                types[i] = typed ? Int8Oid : 0;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // Uses the shortest form that reads back to the same double, so 0.1 is sent as
                // "0.1".
                texts[i] = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
                types[i] = typed ? Float8Oid : 0;
                break;
            // Dates go as ISO yyyy-MM-dd text with no type, which the text-based date domain
            // accepts.
            case QMetaType::QDate: texts[i] = v.toDate().toString(Qt::ISODate).toUtf8(); break;
            case QMetaType::QByteArray:
                texts[i] = v.toByteArray();
                // Bytes go in binary format, which relies on the explicit length rather than a
                // terminating zero.
                formats[i] = 1;
                types[i] = ByteaOid;
                break;
            default:
                texts[i] = v.toString().toUtf8();
                types[i] = typed ? TextOid : 0;
                break;
            }
            // These pointers stay valid because texts outlives the PQexecParams call below.
            values[i] = texts[i].constData();
            lengths[i] = int(texts[i].size());
        }
        return Result(PQexecParams(m_conn.handle(), m_sql.text.toUtf8().constData(), int(m_params.size()),
                                   types.data(), values.data(), lengths.data(), formats.data(), 0));
    }

    void execute() {
        PGconn* pg = m_conn.handle();
        // A lost connection is reset once per statement. If it is still down, the statement raises
        // a state that raise() reports as a lost connection, rather than running.
        if (PQstatus(pg) != CONNECTION_OK)
            PQreset(pg); // the next command after a lost connection tries again
        if (PQstatus(pg) != CONNECTION_OK)
            m_conn.raise("08006", QString::fromUtf8(PQerrorMessage(pg)).trimmed());
        // A failed statement inside a transaction leaves the rest of it usable, as the embedded
        // engine does: the statement alone is undone.
        const bool guard = !m_control && !m_sql.readOnly && PQtransactionStatus(pg) == PQTRANS_INTRANS;
        // Read-only statements, transaction control and statements outside a transaction all run
        // without the savepoint.
        if (guard)
            m_conn.run(QStringLiteral("SAVEPOINT tovan_statement"));
        // The first attempt is untyped; only the error for a parameter whose type cannot be
        // inferred triggers the typed second send.
        Result r = send(false);
        if (sqlStateOf(r.get()) == QLatin1String("42P18")) // a parameter whose type nothing tells
            r = send(true);
        const ExecStatusType status = PQresultStatus(r.get());
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const QByteArray state = sqlStateOf(r.get()).toLatin1();
            const QString message = messageOf(pg, r.get());
            // After an error, the server refuses further commands in the transaction until the
            // savepoint is rolled back. Releasing the savepoint then leaves the outer transaction
            // as it was before this statement.
            if (guard && PQtransactionStatus(pg) == PQTRANS_INERROR) {
                m_conn.run(QStringLiteral("ROLLBACK TO SAVEPOINT tovan_statement"));
                m_conn.run(QStringLiteral("RELEASE SAVEPOINT tovan_statement"));
            }
            // raise() always throws, so nothing below runs on failure, and m_executed stays false.
            m_conn.raise(state.isEmpty() ? nullptr : state.constData(), message);
        }
        if (guard)
            m_conn.run(QStringLiteral("RELEASE SAVEPOINT tovan_statement"));
        m_executed = true;
        m_row = -1;
        // For a statement that returns row keys, the last returned id becomes the inserted row id
        // and the number of returned rows the change count. No result is kept for next().
        if (m_sql.returnsRowKey) {
            const int rows = PQntuples(r.get());
            if (rows > 0)
                m_conn.noteInsertedRowId(QByteArray(PQgetvalue(r.get(), rows - 1, 0)).toLongLong());
            m_conn.noteChanges(rows);
            return;
        }
        // Commands that report no row count give an empty string, and noteChanges is then not
        // called.
        const char* affected = PQcmdTuples(r.get());
        if (affected && *affected)
            m_conn.noteChanges(QByteArray(affected).toLongLong());
        m_res = std::move(r);
        // Once a real result exists, the description is dropped and shape() reads the result
        // instead.
        m_described.reset();
        mapColumns(m_res.get());
    }

    PgConnection& m_conn;
    PgStatementText m_sql;
    bool m_control;
    std::vector<QVariant> m_params;
    Result m_res;
    mutable Result m_described;
    mutable QList<int> m_columns;
    bool m_executed = false;
    int m_row = -1;
};

// Maps a formatted server type back to the SQLite spelling used in ColumnInfo, undoing
// columnDefinition. smallint reads as BOOLEAN because boolean fields are created as smallint, and
// the date domain is matched by name before its text base type could be seen.
QString declaredType(const QString& formatted, const QString& typeName) {
    if (typeName == QLatin1String("tovan_date"))
        return QStringLiteral("DATE");
    if (formatted.startsWith(QLatin1String("character varying(")) || formatted.startsWith(QLatin1String("character(")))
        return QStringLiteral("CHAR(%1)").arg(formatted.section(QLatin1Char('('), 1).chopped(1));
    if (formatted == QLatin1String("smallint") || formatted == QLatin1String("boolean"))
        return QStringLiteral("BOOLEAN");
    if (formatted == QLatin1String("bigint") || formatted == QLatin1String("integer"))
        return QStringLiteral("INTEGER");
    if (formatted == QLatin1String("double precision") || formatted == QLatin1String("real") ||
        formatted.startsWith(QLatin1String("numeric")))
        return QStringLiteral("FLOAT");
    if (formatted == QLatin1String("bytea"))
        return QStringLiteral("BLOB");
    return QStringLiteral("TEXT");
}

// Reads the columns of ordinary tables in the current schema, leaving rowid out. The key position
// comes from a unique index that does not contain rowid. Callers append their own conditions and
// ORDER BY, which is why the text ends with a space.
const char* const columnsSql =
    "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), t.typname, a.attnotnull, "
    "coalesce((SELECT k.pos FROM unnest(i.indkey) WITH ORDINALITY AS k(attnum, pos) WHERE k.attnum = a.attnum), 0) "
    "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
    "JOIN pg_type t ON t.oid = a.atttypid "
    "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisunique AND NOT EXISTS (SELECT 1 FROM pg_attribute r "
    "WHERE r.attrelid = c.oid AND r.attname = 'rowid' AND r.attnum = ANY (i.indkey)) "
    "WHERE n.nspname = current_schema() AND c.relkind = 'r' AND a.attname <> 'rowid' ";

// The row layout is table, column, formatted type, type name, not-null flag and key position; the
// flag counts as set when it is "t" text or a non-zero number.
ColumnInfo columnFrom(const QVariantList& r) {
    return {r.at(1).toString(), declaredType(r.at(2).toString(), r.at(3).toString()),
            r.at(4).toString() == QLatin1String("t") || r.at(4).toInt() != 0, r.at(5).toInt()};
}

} // namespace

// PQconnectdb returns null only when it cannot allocate. Any other failure comes back as a
// connection with a bad status, which is finished here before throwing, so the handle is not
// leaked.
std::unique_ptr<PgConnection> PgConnection::open(const QString& uri) {
    PGconn* raw = PQconnectdb(uri.toUtf8().constData());
    if (!raw)
        throw StoreError(QStringLiteral("Cannot reach the database server: out of memory"));
    if (PQstatus(raw) != CONNECTION_OK) {
        const QString msg = QString::fromUtf8(PQerrorMessage(raw)).trimmed();
        PQfinish(raw);
        throw StoreError(QStringLiteral("Cannot connect to the database server: %1").arg(msg));
    }
    std::unique_ptr<PgConnection> conn(new PgConnection(raw));
    // Set before any query, so text in both directions is UTF-8, matching the cursor's fromUtf8
    // and toUtf8 conversions.
    PQsetClientEncoding(raw, "UTF8");
    conn->run(QStringLiteral("SET client_min_messages = warning"));
    // Runs before any caller's SQL, since translated statements may call the helper functions.
    conn->ensureFunctions();
    return conn;
}

PgConnection::~PgConnection() { PQfinish(m_conn); }

// A host beginning with "/" is a local socket directory, so it is shown as "this computer".
QString PgConnection::description() const {
    const QString host = QString::fromUtf8(PQhost(m_conn));
    return QStringLiteral("%1 on %2").arg(QString::fromUtf8(PQdb(m_conn)), host.startsWith(QLatin1Char('/'))
                                                                                 ? QStringLiteral("this computer")
                                                                                 : host);
}

// Always throws, choosing the StoreError kind by SQLSTATE: one state gives DuplicateKey, two give
// TooLong, and three give Busy, which the busy wait in Transaction retries. Any class 08 state, or
// a connection whose status is no longer OK, gives the lost-connection message.
void PgConnection::raise(const char* sqlState, const QString& message) {
    const QString state = sqlState ? QString::fromLatin1(sqlState) : QString();
    if (state == QLatin1String("23505"))
        throw StoreError(StoreError::Kind::DuplicateKey, QStringLiteral("Key violation. %1").arg(message));
    if (state == QLatin1String("23514") || state == QLatin1String("22001"))
        throw StoreError(StoreError::Kind::TooLong, QStringLiteral("Text is too long for its field. %1").arg(message));
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03"))
        throw StoreError(StoreError::Kind::Busy,
                         QStringLiteral("The data is in use by another workstation. %1").arg(message));
    if (state.startsWith(QLatin1String("08")) || PQstatus(m_conn) != CONNECTION_OK)
        throw StoreError(QStringLiteral("The connection to the database server (%1) was lost: %2 "
                                        "Nothing of this command was stored.")
                             .arg(description(), message));
    throw StoreError(message);
}

// Runs the connection's own fixed statements, with no parameters and the result discarded; errors
// go through raise() just as cursor errors do.
void PgConnection::run(const QString& sql) {
    const Result r(PQexec(m_conn, sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        raise(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE), messageOf(m_conn, r.get()));
}

std::unique_ptr<Cursor> PgConnection::prepare(const QString& sql) { return std::make_unique<PgCursor>(*this, sql); }

// A failed transaction, PQTRANS_INERROR, still counts as open because it must be ended, and so
// does a command in progress.
bool PgConnection::inTransaction() const {
    const PGTransactionStatusType s = PQtransactionStatus(m_conn);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

// What our SQL expects of the engine beyond standard SQL, made once per schema.
void PgConnection::ensureFunctions() {
    // All helpers are made and committed in one transaction, so finding tovan_prefix means the
    // rest exist as well.
    if (query(QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                             "WHERE n.nspname = current_schema() AND p.proname = 'tovan_prefix'"))
            .value(0)
            .value(0)
            .toInt() > 0)
        return;
    run(QStringLiteral("BEGIN"));
    try {
        // two workstations starting at once make them once
        run(QStringLiteral("SELECT pg_advisory_xact_lock(7406517)"));
        // CREATE OR REPLACE lets a workstation that waited on the lock run the same statements
        // without error. tovan_nocase folds only ASCII A–Z, unlike tovan_fold, which lower-cases
        // through the ICU collation.
        run(QStringLiteral(
            "CREATE OR REPLACE FUNCTION tovan_nocase(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
            "PARALLEL SAFE AS $$SELECT translate($1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')$$"));
        run(QStringLiteral("CREATE OR REPLACE FUNCTION tovan_fold(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
                           "PARALLEL SAFE AS $$SELECT lower($1 COLLATE \"und-x-icu\")$$"));
        // Not STRICT, so a NULL first argument gives 0 rather than NULL. It returns 1 when $1
        // starts with $2, ignoring case: ("Report", "rep") gives 1.
        run(QStringLiteral("CREATE OR REPLACE FUNCTION tovan_prefix(text, text) RETURNS integer LANGUAGE sql "
                           "IMMUTABLE PARALLEL SAFE AS $$SELECT CASE WHEN $1 IS NULL THEN 0 WHEN "
                           "lower(left($1, length($2)) COLLATE \"und-x-icu\") = lower($2 COLLATE \"und-x-icu\") "
                           "THEN 1 ELSE 0 END$$"));
        // The domain is checked for before creation because no CREATE OR REPLACE form is used for
        // it. With the C collation, dates stored as ISO text compare byte by byte.
        if (query(QStringLiteral("SELECT count(*) FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
                                 "WHERE n.nspname = current_schema() AND t.typname = 'tovan_date'"))
                .value(0)
                .value(0)
                .toInt() == 0)
            run(QStringLiteral("CREATE DOMAIN tovan_date AS text COLLATE \"C\""));
        run(QStringLiteral("COMMIT"));
    } catch (...) {
        // Uses PQexec directly rather than run(), so a failing rollback cannot throw over the
        // original error.
        PQclear(PQexec(m_conn, "ROLLBACK"));
        throw;
    }
}

// Lists only tables of the current schema, sorted by name.
QStringList PgConnection::tableNames() {
    QStringList out;
    for (const QVariantList& r : query(QStringLiteral(
             "SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY tablename")))
        out << r.at(0).toString();
    return out;
}

bool PgConnection::hasTable(const QString& sqlName) {
    // The name is lower-cased on the server, so "Master" finds a table stored as master.
    return query(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = current_schema() AND "
                                "tablename = lower(CAST(? AS text))"),
                 {sqlName})
               .value(0)
               .value(0)
               .toInt() > 0;
}

// Grouping relies on the ORDER BY: a new pair starts whenever the table name changes, so rows a.x,
// a.y, b.z give two entries.
QList<QPair<QString, QList<ColumnInfo>>> PgConnection::allColumns() {
    QList<QPair<QString, QList<ColumnInfo>>> out;
    for (const QVariantList& r :
         query(QString::fromLatin1(columnsSql) + QStringLiteral("ORDER BY c.relname, a.attnum"))) {
        const QString table = r.at(0).toString();
        if (out.isEmpty() || out.last().first != table)
            out << qMakePair(table, QList<ColumnInfo>());
        out.last().second << columnFrom(r);
    }
    return out;
}

QList<ColumnInfo> PgConnection::columns(const QString& sqlName) {
    QList<ColumnInfo> out;
    for (const QVariantList& r : query(QString::fromLatin1(columnsSql) +
                                           QStringLiteral("AND c.relname = lower(CAST(? AS text)) ORDER BY a.attnum"),
                                       {sqlName}))
        out << columnFrom(r);
    return out;
}

// Uses the same filtered catalogue query, so rowid always reads as absent.
bool PgConnection::hasColumn(const QString& sqlName, const QString& field) {
    return query(QString::fromLatin1(columnsSql) +
                     QStringLiteral("AND c.relname = lower(CAST(? AS text)) AND a.attname = lower(CAST(? AS text))"),
                 {sqlName, field})
               .size() > 0;
}

// One row comes back per indexed column, ordered by index name and then position, and rows are
// grouped the way allColumns groups them.
QList<QPair<QString, QStringList>> PgConnection::indexes(const QString& sqlName) {
    QList<QPair<QString, QStringList>> out;
    // An index on an expression (tovan_nocase(id)) names its column inside the expression.
    static const QRegularExpression inner(QStringLiteral("\\(\\s*\"?([A-Za-z0-9_]+)\"?"));
    // For an expression column there is no matching attribute, so the column's definition text is
    // read instead.
    for (const QVariantList& r : query(QStringLiteral(
             "SELECT ic.relname, coalesce(a.attname, pg_get_indexdef(i.indexrelid, CAST(k.pos AS integer), true)) "
             "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid JOIN pg_class c ON c.oid = i.indrelid "
             "JOIN pg_namespace ns ON ns.oid = c.relnamespace "
             "CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, pos) "
             "LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
             "WHERE ns.nspname = current_schema() AND c.relname = lower(CAST(? AS text)) "
             "AND coalesce(a.attname, '') <> 'rowid' ORDER BY ic.relname, k.pos"),
                                       {sqlName})) {
        // "tovan_nocase(id)" gives id; a plain column name has no "(", so it stays as it is.
        QString column = r.at(1).toString();
        if (const auto m = inner.match(column); m.hasMatch())
            column = m.captured(1);
        if (out.isEmpty() || out.last().first != r.at(0).toString())
            out << qMakePair(r.at(0).toString(), QStringList());
        out.last().second << column;
    }
    return out;
}

// Names are lower-cased and quoted, so they match what the catalogue reads back. Text and memo use
// the C collation, so ordering is by bytes.
QString PgConnection::columnDefinition(const FieldDef& field) const {
    QString def = QLatin1Char('"') + field.name.toLower().replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                  QLatin1String("\" ");
    switch (field.type) {
    case FieldType::Text: def += QStringLiteral("varchar(%1) COLLATE \"C\"").arg(field.width); break;
    case FieldType::Integer: def += QLatin1String("bigint"); break;
    case FieldType::Number: def += QLatin1String("double precision"); break;
    case FieldType::Boolean: def += QLatin1String("smallint"); break;
    case FieldType::Date: def += QLatin1String("tovan_date"); break;
    case FieldType::Memo: def += QLatin1String("text COLLATE \"C\""); break;
    case FieldType::Image: def += QLatin1String("bytea"); break;
    }
    if (field.required)
        def += QLatin1String(" NOT NULL");
    return def;
}

// Every created table gets a unique rowid filled from an identity unless a value is given;
// columnsSql and mapColumns keep it out of column lists.
QStringList PgConnection::extraColumns() const {
    return {QStringLiteral("rowid bigint GENERATED BY DEFAULT AS IDENTITY UNIQUE")};
}

} // namespace tovan::store::engine
