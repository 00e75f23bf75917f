/*
 * Wraps one engine connection, SQLite or a server, and gives the rest of the store plain calls to
 * run SQL, read rows, and read or change table layouts. Statements are compiled once per SQL text
 * and lent out through StatementLease, which hands each one back to a per-connection cache when
 * the lease goes out of scope. Layouts read from the engine are cached by SQL name and merged with
 * the Catalogue definition of the same table. Calls that change a table's columns drop its cached
 * layout, so the next layout() reads it again.
 */
#include "Database.h"

#include "BusyWait.h"
#include "Catalogue.h"
#include "Statement.h"
#include "StoreError.h"

#include "engine/PgConnection.h"
#include "engine/SqliteConnection.h"

namespace tovan::store {

// Wraps the name in double quotes and doubles any quote inside it, so a"b becomes "a""b" and can
// be pasted into SQL as one identifier.
QString quoteIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

Database::Database(std::unique_ptr<engine::Connection> connection, QString path)
    : m_conn(std::move(connection)), m_path(std::move(path)) {
    // Null for any engine other than SQLite, in which case handle() returns nullptr.
    m_sqlite = dynamic_cast<engine::SqliteConnection*>(m_conn.get());
}

// Removes this connection's busy callback from the shared table first, so a later Database at the
// same address does not inherit it. The kept statements are cleared in the body so they are
// destroyed before the connection, which members release only after this body runs.
Database::~Database() {
    forgetBusyWait(*this);
    m_statements.clear();
}

engine::Kind Database::engineKind() const { return m_conn->kind(); }
sqlite3* Database::handle() const { return m_sqlite ? m_sqlite->handle() : nullptr; }

StatementLease::StatementLease(Database* db, QString sql, std::unique_ptr<Statement> statement)
    : m_db(db), m_sql(std::move(sql)), m_statement(std::move(statement)) {}

// Leaves the source without a statement, so only the lease it was moved into gives the statement
// back.
StatementLease::StatementLease(StatementLease&& other) noexcept
    : m_db(other.m_db), m_sql(std::move(other.m_sql)), m_statement(std::move(other.m_statement)) {}

StatementLease::~StatementLease() {
    if (m_statement)
        m_db->giveBack(m_sql, std::move(m_statement));
}

// A kept statement is taken out of the cache while it is lent. A second lease on the same SQL
// during the first therefore gets its own freshly compiled statement instead of sharing one that
// is part-way through its rows.
StatementLease Database::prepare(const QString& sql) {
    const auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        std::unique_ptr<Statement> kept = std::move(it->second);
        m_statements.erase(it);
        return StatementLease(this, sql, std::move(kept));
    }
    return StatementLease(this, sql, std::make_unique<Statement>(*this, sql));
}

void Database::giveBack(const QString& sql, std::unique_ptr<Statement> statement) {
    // reset at once: a statement left open holds a read lock against other workstations
    statement->reset();
    // A pragma may carry its answer from compile time: never kept.
    if (sql.startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive))
        return;
    // Statements built from changing text (filters) must not pile up.
    constexpr std::size_t kept = 200;
    // When 200 statements are kept, the whole cache is dropped rather than a single entry, so the
    // statements that follow compile again.
    if (m_statements.size() >= kept)
        m_statements.clear();
    m_statements.emplace(sql, std::move(statement));
}

std::unique_ptr<Database> Database::open(const QString& path) {
    return adopt(engine::SqliteConnection::open(path, BusyTimeoutMs), path);
}

// For a server, the connection's description stands where a file path would.
std::unique_ptr<Database> Database::openServer(const QString& uri) {
    auto conn = engine::PgConnection::open(uri);
    const QString name = conn->description();
    return adopt(std::move(conn), name);
}

std::unique_ptr<Database> Database::adopt(std::unique_ptr<engine::Connection> connection, const QString& path) {
    return std::unique_ptr<Database>(new Database(std::move(connection), path));
}

// Steps through every row and throws them away, so a statement that returns rows still runs to its
// end.
void Database::exec(const QString& sql, const QVariantList& params) {
    const StatementLease st = prepare(sql);
    st->bindAll(params);
    while (st->next()) {
    }
}

QList<QVariantList> Database::rows(const QString& sql, const QVariantList& params) {
    const StatementLease st = prepare(sql);
    st->bindAll(params);
    QList<QVariantList> out;
    // The column count is read once, before stepping. A query with no rows returns an empty list.
    const int columns = st->columnCount();
    while (st->next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << st->value(c);
        out << row;
    }
    return out;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    const StatementLease st = prepare(sql);
    st->bindAll(params);
    // Only the first row is stepped. No row gives an invalid QVariant, and the lease resets the
    // statement when it is handed back.
    return st->next() ? st->value(0) : QVariant();
}

int Database::changes() const { return m_conn->changes(); }
qint64 Database::totalChanges() const { return m_conn->totalChanges(); }
qint64 Database::lastInsertRowId() const { return m_conn->lastInsertRowId(); }
bool Database::inTransaction() const { return m_conn->inTransaction(); }
QString Database::beginWriteSql() const { return m_conn->beginWrite(); }
QString Database::beginReadSql() const { return m_conn->beginRead(); }

QStringList Database::tableNames() { return m_conn->tableNames(); }

// The name is reduced first, so Master.db and master ask the engine about the same table.
bool Database::hasTable(const QString& name) { return m_conn->hasTable(Catalogue::sqlNameOf(name)); }

namespace {

// Builds a layout from the engine's columns. For a table the Catalogue knows, each matching column
// takes the catalogue's spelling of its name and its addedBy tag. Key columns are ordered by key
// position, so Stamp at position 2 follows Id at 1 whatever the column order. Indexes are left
// empty.
TableDef layoutFrom(const QString& sql, const QString& name, const QList<engine::ColumnInfo>& columns) {
    TableDef def;
    const TableDef* known = Catalogue::find(sql);
    def.fileName = known ? known->fileName : name;
    def.sqlName = sql;
    QList<QPair<int, QString>> pk;
    for (const engine::ColumnInfo& c : columns) {
        FieldDef f = fieldFromDeclaration(c.name, c.type, c.notNull);
        if (known) {
            if (const FieldDef* k = known->field(c.name)) {
                f.addedBy = k->addedBy;
                f.name = k->name; // a server keeps names in lower case
            }
        }
        def.fields << f;
        if (c.keyPosition > 0)
            pk << qMakePair(c.keyPosition, f.name);
    }
    std::sort(pk.begin(), pk.end());
    for (const auto& p : pk)
        def.primaryKey << p.second;
    return def;
}

} // namespace

// The flag is set first, and tables already cached keep their entries.
void Database::readAllLayouts() {
    m_allLayoutsRead = true;
    for (const auto& [table, columns] : m_conn->allColumns())
        if (!m_layouts.contains(table))
            m_layouts.insert(table, layoutFrom(table, table, columns));
}

// Tries the cache first. Then, once per connection, it reads every table's columns in one call,
// and only after that asks for this table alone. An engine that reports no columns means the table
// does not exist.
const TableDef& Database::layout(const QString& name) {
    const QString sql = Catalogue::sqlNameOf(name);
    auto it = m_layouts.constFind(sql);
    if (it != m_layouts.constEnd())
        return *it;
    if (!m_allLayoutsRead) {
        readAllLayouts();
        it = m_layouts.constFind(sql);
        if (it != m_layouts.constEnd()) {
            // the file's own spelling of the name for a table the program does not know
            if (!Catalogue::find(sql))
                m_layouts[sql].fileName = name;
            return *m_layouts.constFind(sql);
        }
    }
    // Reached for a table created after the full read, or one the full read did not return.
    const QList<engine::ColumnInfo> columns = m_conn->columns(sql);
    if (columns.isEmpty())
        throw StoreError(StoreError::Kind::NotFound, QStringLiteral("Table does not exist: %1").arg(name));
    return *m_layouts.insert(sql, layoutFrom(sql, name, columns));
}

// A cached layout answers without a query. Otherwise the engine is asked, and the answer is not
// cached.
bool Database::hasColumn(const QString& table, const QString& field) {
    const QString sql = Catalogue::sqlNameOf(table);
    if (const auto it = m_layouts.constFind(sql); it != m_layouts.constEnd())
        return it->fieldIndex(field) >= 0;
    return m_conn->hasColumn(sql, field);
}

// Returns the columns of the first index the engine lists, or an empty list when the table has no
// index.
QStringList Database::firstIndexColumns(const QString& table) {
    const QList<QPair<QString, QStringList>> all = m_conn->indexes(Catalogue::sqlNameOf(table));
    return all.isEmpty() ? QStringList() : all.first().second;
}

// Returns false and changes nothing when the column is already there. Otherwise it drops the
// cached layout so the next layout() shows the new column.
bool Database::addColumn(const QString& table, const FieldDef& field) {
    if (hasColumn(table, field.name))
        return false;
    FieldDef added = field;
    added.required = false; // existing rows have no value
    exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
             .arg(quoteIdentifier(Catalogue::sqlNameOf(table)), m_conn->columnDefinition(added)));
    m_layouts.remove(Catalogue::sqlNameOf(table));
    return true;
}

void Database::createTable(const TableDef& def, const std::function<bool(const FieldDef&)>& keep,
                           const QString& asName) {
    // Engine-specific columns come first, then the kept fields in definition order, then the key
    // clause; a null keep keeps every field. asName creates the same layout under another name,
    // and the cache entry is dropped under that name in lower case.
    QStringList cols = m_conn->extraColumns();
    for (const FieldDef& f : def.fields)
        if (!keep || keep(f))
            cols << m_conn->columnDefinition(f);
    if (!def.primaryKey.isEmpty()) {
        QStringList keys;
        for (const QString& k : def.primaryKey)
            keys << quoteIdentifier(k);
        cols << m_conn->keyClause(keys);
    }
    const QString name = asName.isEmpty() ? def.sqlName : asName;
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(name), cols.join(QLatin1String(", "))));
    m_layouts.remove(name.toLower());
}

// Fields the table lacks are left out of each index, and an index with no fields left is skipped,
// so a table without the later columns still gets the indexes it can hold. IF NOT EXISTS leaves
// any index of the same name as it is.
void Database::createIndexes(const TableDef& def, const QString& onName) {
    const QString table = onName.isEmpty() ? def.sqlName : onName;
    for (const IndexDef& ix : def.indexes) {
        QStringList parts;
        for (const QString& f : ix.fields) {
            if (!hasColumn(table, f))
                continue;
            QString p = quoteIdentifier(f);
            if (ix.noCase)
                p += QLatin1String(" COLLATE NOCASE");
            if (ix.descending)
                p += QLatin1String(" DESC");
            parts << p;
        }
        if (parts.isEmpty())
            continue;
        exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                 .arg(quoteIdentifier(ix.name), quoteIdentifier(table), parts.join(QLatin1String(", "))));
    }
}

} // namespace tovan::store
