/*
 * Defines the ordered list of schema upgrade steps and the test of whether a step has been
 * applied. Each step names a version, start and done messages, and an action. The columns a step
 * adds come from catalogue fields whose addedBy is "v" followed by that version. Actions add those
 * columns, then may rebuild tables, move a settings file, copy data, or number existing rows into
 * new code columns while keeping the counters in usersetup. The list is built once and kept for
 * the program's life.
 */
#include "SchemaSteps.h"

#include "TableRebuild.h"
#include "app/TextFile.h"
#include "ids/CodeNumber.h"
#include "store/Catalogue.h"
#include "store/Statement.h"

#include <QFile>
#include <QFileInfo>

namespace tovan::store {

namespace {

using app::SettingsFiles;
using ids::CodeNumber::format;
using ids::CodeNumber::parseCounter;

// (table, field) pairs a step adds, taken from the catalogue.
QList<QPair<QString, FieldDef>> fieldsAddedBy(const QString& version) {
    QList<QPair<QString, FieldDef>> out;
    // Version "23" selects the fields marked "v23".
    const QString marker = QLatin1Char('v') + version;
    for (const TableDef& t : Catalogue::tables())
        for (const FieldDef& f : t.fields)
            if (f.addedBy == marker) {
                FieldDef added = f;
                // The step that brings the shared morph/food/clutch counter adds it five wide.
                if (t.sqlName == QLatin1String("usersetup") && f.name == QLatin1String("nextmorphcode"))
                    added.width = 5;
                out << qMakePair(t.sqlName, added);
            }
    return out;
}

// Adds the step's columns; true when at least one was missing. Booleans start false so old rows
// answer filters like new ones.
bool addColumns(Database& db, const QString& version) {
    bool added = false;
    for (const auto& [table, field] : fieldsAddedBy(version)) {
        // addColumn is called before the ||, so every column is attempted even after one has been
        // added. The result is true when any of them was new.
        added = db.addColumn(table, field) || added;
        // The fill runs whether or not the column was new, and changes only NULL cells.
        if (field.type == FieldType::Boolean)
            db.exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 IS NULL")
                        .arg(quoteIdentifier(table), quoteIdentifier(field.name)));
    }
    return added;
}

// An empty usersetup gets one row, so the counter updates have a row to change.
void ensureSetupRow(Database& db) {
    if (db.scalar(QStringLiteral("SELECT count(*) FROM usersetup")).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO usersetup (NextIDNumber) VALUES (1)"));
}

QString counterValue(Database& db, const QString& field) {
    return db.scalar(QStringLiteral("SELECT %1 FROM usersetup LIMIT 1").arg(quoteIdentifier(field))).toString();
}

// Counters are stored as decimal text, on every usersetup row.
void setCounter(Database& db, const QString& field, qint64 value) {
    ensureSetupRow(db);
    db.exec(QStringLiteral("UPDATE usersetup SET %1 = ?").arg(quoteIdentifier(field)), {QString::number(value)});
}

// Writes consecutive codes from start into field, rows in table order; returns the number after
// the last code given.
qint64 numberRows(Database& db, const QString& table, const QString& field, int width, qint64 start) {
    // Row ids are collected, and the reading statement closed, before any update runs.
    QList<qint64> rowids;
    {
        Statement st(db, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(quoteIdentifier(table)));
        while (st.next())
            rowids << st.value(0).toLongLong();
    }
    Statement upd(db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                          .arg(quoteIdentifier(table), quoteIdentifier(field)));
    // With three rows and start 1, the rows get codes 1, 2 and 3 (formatted to width) and 4 is
    // returned.
    qint64 counter = start;
    for (qint64 rowid : rowids) {
        upd.reset();
        upd.bindAll({format(counter, width), rowid});
        upd.next();
        ++counter;
    }
    return counter;
}

bool hasRows(Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table))).toLongLong() > 0;
}

// Builds a step with no start message whose action only adds its columns.
SchemaStep columnsOnly(const char* version, const char* message) {
    const QString v = QLatin1String(version);
    return {v, {}, {QLatin1String(message)}, [v](UpgradeContext& c) { addColumns(c.db, v); }};
}

void v22Change(UpgradeContext& c) {
    addColumns(c.db, QStringLiteral("22"));
    // The tables come back in the layout of that time: columns of later steps stay for those steps.
    const QStringList upToNow{QString(), QStringLiteral("v13"), QStringLiteral("v19"), QStringLiteral("v22")};
    for (const char* name : {"activity", "clutch", "feedpick", "master2", "master", "photos", "tubs"})
        rebuildTable(c.db, Catalogue::get(QLatin1String(name)), upToNow);
    c.prompter.message(QStringLiteral("data copy done"));
}

void v222Change(UpgradeContext& c) {
    // fooditems.ini moves from the base folder to the data folder: it is copied, then the original
    // is removed.
    const QString from = c.files.path(SettingsFiles::Where::Base, QStringLiteral("fooditems.ini"));
    const QString to = c.files.path(SettingsFiles::Where::Data, QStringLiteral("fooditems.ini"));
    QFile source(from);
    // With no file in the base folder there is nothing to move.
    if (!source.exists())
        return;
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read %1").arg(from).toStdString());
    app::TextFile::writeBytes(to, source.readAll());
    // The original is removed only after writeBytes has returned.
    source.close();
    QFile::remove(from);
}

void v2210Change(UpgradeContext& c) {
    // Each animal takes its rack and tub from its first tubs row (lowest rowid). The EXISTS test
    // leaves animals without a tubs row as they were; otherwise the subqueries would set both
    // values to NULL.
    c.db.exec(QStringLiteral(
        "UPDATE master SET "
        "rackid = (SELECT Rackid FROM tubs WHERE tubs.Animalid = master.Id ORDER BY tubs.rowid LIMIT 1), "
        "tubid = (SELECT Tubid FROM tubs WHERE tubs.Animalid = master.Id ORDER BY tubs.rowid LIMIT 1) "
        "WHERE EXISTS (SELECT 1 FROM tubs WHERE tubs.Animalid = master.Id)"));
}

void v23Change(UpgradeContext& c) {
    addColumns(c.db, QStringLiteral("23"));
    // Existing codes are kept: once mastercodes has rows, only the columns are added.
    if (hasRows(c.db, QStringLiteral("mastercodes")))
        return;
    qint64 counter = 1;
    Statement ids(c.db, QStringLiteral("SELECT Id FROM master ORDER BY Id"));
    Statement ins(c.db, QStringLiteral("INSERT INTO mastercodes (Code, Id) VALUES (?, ?)"));
    // Animal codes follow ascending Id: with Ids 5 and 9 they get 1 and 2, and nextcode becomes 3.
    // With no animals, nextcode is set to 1.
    while (ids.next()) {
        ins.reset();
        ins.bindAll({format(counter++, ids::CodeNumber::AnimalWidth), ids.value(0)});
        ins.next();
    }
    setCounter(c.db, QStringLiteral("nextcode"), counter);
}

// Racks and morphs: numbered from 1 when the code column is new and there are rows.
std::function<void(UpgradeContext&)> numberFromOne(const char* version, const char* table, const char* field,
                                                   const char* counterField) {
    const QString v = QLatin1String(version), t = QLatin1String(table), f = QLatin1String(field),
                  counter = QLatin1String(counterField);
    return [=](UpgradeContext& c) {
        // Codes already given stay: renumbering would invalidate printed labels.
        if (!addColumns(c.db, v) || !hasRows(c.db, t))
            return;
        // Rows get 1, 2, 3 and so on in rowid order, and the counter becomes the number after the
        // last code.
        setCounter(c.db, counter, numberRows(c.db, t, f, ids::CodeNumber::ShortWidth, 1));
    };
}

// Food items and clutches share the morph counter, with its arithmetic: old value plus the counter.
std::function<void(UpgradeContext&)> numberOnSharedCounter(const char* version, const char* table,
                                                           const char* field, bool startAtCounter) {
    const QString v = QLatin1String(version), t = QLatin1String(table), f = QLatin1String(field);
    return [=](UpgradeContext& c) {
        if (!addColumns(c.db, v) || !hasRows(c.db, t))
            return;
        const QString name = QStringLiteral("nextmorphcode");
        const QString old = counterValue(c.db, name).trimmed();
        // An empty counter counts as no counter at all.
        const qint64 oldValue = old.isEmpty() ? 0 : parseCounter(old, name, 1);
        // Clutches (startAtCounter) continue from the stored value; food items start at 1.
        const qint64 start = (startAtCounter && !old.isEmpty()) ? oldValue : 1;
        const qint64 counter = numberRows(c.db, t, f, ids::CodeNumber::ShortWidth, start);
        // With "10" stored and three rows, clutches get 10 to 12 and food items 1 to 3. numberRows
        // returns 13 or 4, and the counter becomes 23 or 14. With no stored value, food items get
        // 1 to 3 and the counter becomes 4.
        setCounter(c.db, name, old.isEmpty() ? counter : oldValue + counter);
    };
}

// Steps keep their list order. The version strings are labels, not numbers to compare: "4" follows
// "39".
QList<SchemaStep> build() {
    QList<SchemaStep> s;
    s << SchemaStep{QStringLiteral("13"),
                    {QStringLiteral("Conversion Starting for Activity Data.")},
                    {QStringLiteral("Conversion 1.3 Complete for Activity Data.")},
                    [](UpgradeContext& c) { addColumns(c.db, QStringLiteral("13")); }};
    s << columnsOnly("19", "Conversion 1.9 Complete.");
    s << SchemaStep{QStringLiteral("22"),
                    {QStringLiteral("Conversion Starting for Version 2.2  Please Click OK and Wait. You Will See a "
                                    "Message When Complete.")},
                    {QStringLiteral("Conversion 2.2 Complete. Please Click OK and Wait.")},
                    v22Change};
    s << SchemaStep{QStringLiteral("222"), {}, {QStringLiteral("Data upgrade to version 222 complete.")}, v222Change};
    s << columnsOnly("227", "Data upgrade to version 227 complete.");
    s << columnsOnly("228", "Data upgrade to version 228 complete.");
    s << columnsOnly("229", "Data upgrade to version 229 complete.");
    s << SchemaStep{QStringLiteral("2210"), {}, {QStringLiteral("Data upgrade to version 2210 complete.")},
                    v2210Change};
    s << columnsOnly("2211", "Data upgrade to version 2211 complete.");
    s << columnsOnly("2212", "Data upgrade to version 2212 complete.");
    s << columnsOnly("2213", "Data upgrade to version 2213 complete.");
    s << columnsOnly("2215", "Data upgrade to version 2215 complete.");
    s << SchemaStep{QStringLiteral("23"), {}, {QStringLiteral("Data upgrade to version 23 complete.")}, v23Change};
    s << SchemaStep{QStringLiteral("231"), {}, {QStringLiteral("Data upgrade to version 231 complete.")},
                    numberFromOne("231", "rack", "code", "nextrackcode")};
    s << SchemaStep{QStringLiteral("232"), {}, {QStringLiteral("Data upgrade to version 232 complete.")},
                    numberFromOne("232", "morph", "Code", "nextmorphcode")};
    s << SchemaStep{QStringLiteral("303"), {}, {QStringLiteral("Data upgrade to version 303 complete.")},
                    numberOnSharedCounter("303", "fooditems", "code", false)};
    s << columnsOnly("37", "Data upgrade to version 37 complete.");
    s << columnsOnly("39", "Data upgrade to version 39 complete.");
    s << columnsOnly("4", "Data upgrade to version 4 complete.");
    s << SchemaStep{QStringLiteral("45"), {}, {QStringLiteral("Data upgrade to version 45 complete.")},
                    numberOnSharedCounter("45", "clutch", "barcode", true)};
    s << columnsOnly("47", "Data upgrade to version 47 complete.");
    return s;
}

} // namespace

const QList<SchemaStep>& schemaSteps() {
    // A function-local static is built once, on the first call, even when several threads call at
    // the same time.
    static const QList<SchemaStep> steps = build();
    return steps;
}

// True when every column the step adds is present. A step with no catalogue fields always counts
// as applied.
bool stepApplied(Database& db, const QString& version) {
    for (const auto& [table, field] : fieldsAddedBy(version))
        if (!db.hasColumn(table, field.name))
            return false;
    return true;
}

} // namespace tovan::store
