#include "Database.h"

#include "BusyWait.h"
#include "Catalogue.h"
#include "Statement.h"
#include "StoreError.h"

#include <QFileInfo>
#include <QMap>
#include <sqlite3.h>

namespace tovan::store {

namespace {

QString argText(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// tovan_fold(x): case-folded text, for comparisons that ignore case beyond ASCII.
void foldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray out = argText(argv[0]).toCaseFolded().toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// tovan_prefix(x, p): 1 when x starts with p, ignoring case.
void prefixFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    sqlite3_result_int(ctx, argText(argv[0]).startsWith(argText(argv[1]), Qt::CaseInsensitive) ? 1 : 0);
}

} // namespace

QString quoteIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString columnDefinition(const FieldDef& field) {
    QString def = quoteIdentifier(field.name) + QLatin1Char(' ') + sqlTypeOf(field);
    if (field.required)
        def += QLatin1String(" NOT NULL");
    if (field.type == FieldType::Text)
        def += QStringLiteral(" CHECK (length(%1) <= %2)").arg(quoteIdentifier(field.name)).arg(field.width);
    return def;
}

Database::Database(sqlite3* db, QString path) : m_db(db), m_path(std::move(path)) {}

Database::~Database() {
    forgetBusyWait(*this);
    m_statements.clear();
    sqlite3_close_v2(m_db);
}

StatementLease::StatementLease(Database* db, QString sql, std::unique_ptr<Statement> statement)
    : m_db(db), m_sql(std::move(sql)), m_statement(std::move(statement)) {}

StatementLease::StatementLease(StatementLease&& other) noexcept
    : m_db(other.m_db), m_sql(std::move(other.m_sql)), m_statement(std::move(other.m_statement)) {}

StatementLease::~StatementLease() {
    if (m_statement)
        m_db->giveBack(m_sql, std::move(m_statement));
}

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
    if (m_statements.size() >= kept)
        m_statements.clear();
    m_statements.emplace(sql, std::move(statement));
}

std::unique_ptr<Database> Database::open(const QString& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFileInfo(path).absoluteFilePath().toUtf8().constData(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("out of memory");
        sqlite3_close_v2(raw);
        throw StoreError(QStringLiteral("Cannot open %1: %2").arg(path, msg));
    }
    std::unique_ptr<Database> db(new Database(raw, path));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, BusyTimeoutMs);
    sqlite3_create_function_v2(raw, "tovan_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldFunction,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(raw, "tovan_prefix", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               prefixFunction, nullptr, nullptr, nullptr);
    // A shared folder may be reached by several workstations: WAL needs shared memory, so keep the
    // rollback journal.
    db->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    db->exec(QStringLiteral("PRAGMA synchronous=FULL"));
    db->exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    return db;
}

void Database::raise(int rc) const {
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
    switch (rc) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        throw StoreError(StoreError::Kind::DuplicateKey, QStringLiteral("Key violation. %1").arg(msg));
    case SQLITE_CONSTRAINT_CHECK:
        throw StoreError(StoreError::Kind::TooLong, QStringLiteral("Text is too long for its field. %1").arg(msg));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw StoreError(StoreError::Kind::Busy,
                         QStringLiteral("The data is in use by another workstation. %1").arg(msg));
    default: throw StoreError(msg);
    }
}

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
    return st->next() ? st->value(0) : QVariant();
}

int Database::changes() const { return sqlite3_changes(m_db); }
qint64 Database::totalChanges() const { return sqlite3_total_changes64(m_db); }
qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db); }
bool Database::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

QStringList Database::tableNames() {
    QStringList out;
    for (const QVariantList& r :
         rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                             "ORDER BY name")))
        out << r.at(0).toString();
    return out;
}

bool Database::hasTable(const QString& name) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"),
                  {Catalogue::sqlNameOf(name)})
               .toInt() > 0;
}

namespace {

struct ColumnInfo {
    QString name;
    QString type;
    bool notNull;
    int pk;
};

TableDef layoutFrom(const QString& sql, const QString& name, const QList<ColumnInfo>& columns) {
    TableDef def;
    const TableDef* known = Catalogue::find(sql);
    def.fileName = known ? known->fileName : name;
    def.sqlName = sql;
    QList<QPair<int, QString>> pk;
    for (const ColumnInfo& c : columns) {
        FieldDef f = fieldFromDeclaration(c.name, c.type, c.notNull);
        if (known) {
            if (const FieldDef* k = known->field(c.name))
                f.addedBy = k->addedBy;
        }
        def.fields << f;
        if (c.pk > 0)
            pk << qMakePair(c.pk, c.name);
    }
    std::sort(pk.begin(), pk.end());
    for (const auto& p : pk)
        def.primaryKey << p.second;
    return def;
}

ColumnInfo columnAt(Statement& st, int first) {
    return {st.value(first).toString(), st.value(first + 1).toString(), st.value(first + 2).toInt() != 0,
            st.value(first + 3).toInt()};
}

} // namespace

// Every table's layout in one statement: opening a store reads them all.
void Database::readAllLayouts() {
    m_allLayoutsRead = true;
    QMap<QString, QList<ColumnInfo>> tables;
    {
        const StatementLease st = prepare(
            QStringLiteral("SELECT m.name, p.name, p.type, p.\"notnull\", p.pk FROM sqlite_master m, "
                           "pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' "
                           "ORDER BY m.name, p.cid"));
        while (st->next())
            tables[st->value(0).toString().toLower()] << columnAt(*st, 1);
    }
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        if (!m_layouts.contains(it.key()))
            m_layouts.insert(it.key(), layoutFrom(it.key(), it.key(), it.value()));
}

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
    QList<ColumnInfo> columns;
    // the same columns as the all-tables read: PRAGMA table_info puts dflt_value before pk
    Statement st(*this, QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"));
    st.bind(1, sql);
    while (st.next())
        columns << columnAt(st, 0);
    if (columns.isEmpty())
        throw StoreError(StoreError::Kind::NotFound, QStringLiteral("Table does not exist: %1").arg(name));
    return *m_layouts.insert(sql, layoutFrom(sql, name, columns));
}

bool Database::hasColumn(const QString& table, const QString& field) {
    const QString sql = Catalogue::sqlNameOf(table);
    if (const auto it = m_layouts.constFind(sql); it != m_layouts.constEnd())
        return it->fieldIndex(field) >= 0;
    // The upgrade check at every start asks for many columns: the engine's loaded schema answers
    // without a query (names matched ignoring letter case, as the engine does).
    return sqlite3_table_column_metadata(m_db, "main", sql.toUtf8().constData(), field.toUtf8().constData(), nullptr,
                                         nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Database::addColumn(const QString& table, const FieldDef& field) {
    if (hasColumn(table, field.name))
        return false;
    FieldDef added = field;
    added.required = false; // existing rows have no value
    exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
             .arg(quoteIdentifier(Catalogue::sqlNameOf(table)), columnDefinition(added)));
    m_layouts.remove(Catalogue::sqlNameOf(table));
    return true;
}

void Database::createTable(const TableDef& def, const std::function<bool(const FieldDef&)>& keep,
                           const QString& asName) {
    QStringList cols;
    for (const FieldDef& f : def.fields)
        if (!keep || keep(f))
            cols << columnDefinition(f);
    if (!def.primaryKey.isEmpty()) {
        QStringList keys;
        for (const QString& k : def.primaryKey)
            keys << quoteIdentifier(k);
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QLatin1String(", ")));
    }
    const QString name = asName.isEmpty() ? def.sqlName : asName;
    exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(name), cols.join(QLatin1String(", "))));
    m_layouts.remove(name.toLower());
}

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
