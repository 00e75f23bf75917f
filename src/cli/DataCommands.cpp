/*
 * Implements init, info, sql and check, the commands that prepare or inspect the data store
 * itself. Each one opens a session through the context. init and check turn the outcome into the
 * exit code. info reports the tables, upgrade markers and pending steps, and sql streams one
 * read-only query as CSV. check also catches the error a damaged store raises on opening, and
 * checks that store directly.
 */
#include "CliContext.h"

#include "CsvField.h"
#include "store/Catalogue.h"
#include "store/ConsistencyCheck.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/StoreHealth.h"
#include "store/upgrade/ListUpgrade.h"
#include "store/upgrade/SchemaUpgrade.h"

#include <QDir>
#include <QFileInfo>

namespace tovan::cli {

int initCommand(CliContext& c) {
    auto s = c.openSession();
    c.out << QStringLiteral("Data folder ready: %1").arg(QDir::toNativeSeparators(s->folders().data)) << Qt::endl;
    // Exit code 1 reports a failed upgrade, even though the ready line has already been printed.
    return s->upgradeSucceeded() ? 0 : 1;
}

int infoCommand(CliContext& c) {
    auto s = c.openSession();
    store::Database& db = s->db();
    c.out << QStringLiteral("Base folder: %1").arg(QDir::toNativeSeparators(s->folders().base)) << Qt::endl;
    c.out << QStringLiteral("Store: %1").arg(QDir::toNativeSeparators(s->folders().databaseFile())) << Qt::endl;
    c.out << QStringLiteral("Tables:") << Qt::endl;
    for (const store::TableDef& def : store::Catalogue::tables()) {
        // A missing table is reported and skipped, so no count or layout is asked of it.
        if (!db.hasTable(def.sqlName)) {
            c.out << QStringLiteral("  %1 missing").arg(def.fileName) << Qt::endl;
            continue;
        }
        const qint64 rows =
            db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(store::quoteIdentifier(def.sqlName))).toLongLong();
        c.out << QStringLiteral("  %1 %2 rows, %3 fields")
                     .arg(def.fileName, -16)
                     .arg(rows)
                     .arg(db.layout(def.sqlName).fields.size())
              << Qt::endl;
    }
    // All known markers are listed: each schema version's marker, then the list upgrade markers.
    // Only those flagged in the data folder count as present, giving a line such as "Markers (3 of
    // 5): ...".
    QStringList markers;
    for (const QString& v : store::SchemaUpgrade::versions())
        markers << store::SchemaUpgrade::markerName(v);
    markers << store::ListUpgrade::markers();
    QStringList present;
    for (const QString& m : markers)
        if (s->files().flag(app::SettingsFiles::Where::Data, m))
            present << m;
    c.out << QStringLiteral("Markers (%1 of %2): %3")
                 .arg(present.size())
                 .arg(markers.size())
                 .arg(present.join(QLatin1Char(' ')))
          << Qt::endl;
    const QStringList pending = s->pendingSteps();
    c.out << QStringLiteral("Pending steps: %1")
                 .arg(pending.isEmpty() ? QStringLiteral("none") : pending.join(QLatin1Char(' ')))
          << Qt::endl;
    return 0;
}

int sqlCommand(CliContext& c) {
    if (c.args.size() != 1)
        return c.refuse(QStringLiteral("sql takes one query, in quotes."));
    auto s = c.openSession();
    store::Statement st(s->db(), c.args.first());
    // The query must be read-only and return columns, and no text may follow it. "SELECT 1; DELETE
    // FROM master" leaves trailing text and is refused.
    if (!st.isReadOnly() || st.columnCount() == 0 || !st.trailingText().isEmpty())
        return c.refuse(QStringLiteral("Only a single read-only query is allowed."));
    QStringList header;
    for (int i = 0; i < st.columnCount(); ++i)
        header << csvField(st.columnName(i));
    c.out << header.join(QLatin1Char(',')) << '\n';
    // Rows are written as CSV until next() reports no more, with each value passed through
    // csvField.
    while (st.next()) {
        QStringList row;
        for (int i = 0; i < st.columnCount(); ++i)
            row << csvField(st.value(i));
        c.out << row.join(QLatin1Char(',')) << '\n';
    }
    c.out.flush();
    return 0;
}

namespace {

// A store start-up refuses is checked as it is, without the start's upgrade or repair.
QStringList damagedStoreProblems(const store::DamagedStoreError& refusal) {
    // An empty or absent file has nothing to check, so only the refusal message is reported.
    if (QFileInfo(refusal.path()).size() > 0) {
        auto db = store::Database::open(refusal.path());
        // The consistency check runs only when at least one catalogue table exists; with none, the
        // refusal message stands as the single problem.
        if (store::StoreHealth::missingTables(*db).size() < store::Catalogue::tables().size())
            return store::checkConsistency(*db);
    }
    return {refusal.message()};
}

} // namespace

int checkCommand(CliContext& c) {
    QStringList problems;
    try {
        auto s = c.openSession();
        problems = store::checkConsistency(s->db());
    } catch (const store::DamagedStoreError& e) {
        problems = damagedStoreProblems(e);
    }
    for (const QString& p : problems)
        c.out << p << '\n';
    c.out << (problems.isEmpty() ? QStringLiteral("No problems found.")
                                 : QStringLiteral("%1 problem(s) found.").arg(problems.size()))
          << Qt::endl;
    // Any problem found gives exit code 1.
    return problems.isEmpty() ? 0 : 1;
}

} // namespace tovan::cli
