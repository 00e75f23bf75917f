/*
 * Times generating a clutch of 50 hatchlings through breeding::HatchlingGeneration against a
 * hand-written SQLite transaction that writes the same rows. Afterwards it deletes what both sides
 * added. Setup adds a bench species, a dam with its master2 row, segs.ini and segsdelimit.ini, and
 * clears the s1 to s4 usersetup columns. Each of the nine runs on either side inserts its own
 * clutch first. The plain side works through a second connection to the same file, so the nextcode
 * counter is read before that side runs and written back at the end.
 */
#include "HatchlingBench.h"

#include "BenchReport.h"
#include "BenchTimer.h"
#include "app/Session.h"
#include "breeding/HatchlingGeneration.h"

#include <QDate>
#include <sqlite3.h>

using namespace tovan;

namespace {

// Used both as FinalNumberHatchlings and as the plain loop count; the plain species update adds a
// literal 50 that must match it.
constexpr int Count = 50;
const QString Female = QStringLiteral("BENCHDAM");

void exec(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void bindText(sqlite3_stmt* st, int i, const QByteArray& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which matters because callers pass temporaries
    // that die right after the call.
    sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The same rows as a generation: the clutch mark, and per hatchling the code counter, its code,
// both halves of the animal; then the species' hatch number. One transaction.
void plainGeneration(sqlite3* db, int run) {
    // IMMEDIATE takes the write lock at once, so the timed work cannot stall partway through
    // waiting to upgrade its lock.
    exec(db, "BEGIN IMMEDIATE");
    // Marks each unmarked clutch of the dam, which is the one clutch inserted just before this
    // run.
    exec(db, "UPDATE clutch SET TrackingGenerated = 1 WHERE FemaleID = 'BENCHDAM' AND TrackingGenerated = 0");
    sqlite3_stmt *counter = nullptr, *code = nullptr, *master = nullptr, *master2 = nullptr;
    sqlite3_prepare_v2(db, "UPDATE usersetup SET nextcode = ? WHERE rowid = 1", -1, &counter, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO mastercodes (Code, Id) VALUES (?, ?)", -1, &code, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO master (Id, CommonName, Species, Sex, DOB, DateIn, Source, DamName, DamID, "
                       "SireName, Sold, Dead, Inactive) VALUES (?, 'Bench Python', 'Python benchus', 'U', "
                       "'2024-06-30', '2024-06-30', 'Owner', 'Dam', 'BENCHDAM', 'Unknown Sire', 0, 0, 0)",
                       -1, &master, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO master2 (Id, Damsource, ClutchID, IncubationDuration, FeedingInterval) "
                       "VALUES (?, 'Vendor', ?, 60, 0)",
                       -1, &master2, nullptr);
    for (int i = 0; i < Count; ++i) {
        // Ids and codes include the run number so the nine runs never collide: run 2 with i = 5
        // gives PLAIN-2-5 and code 900000105.
        const QByteArray id = QStringLiteral("PLAIN-%1-%2").arg(run).arg(i).toUtf8();
        const QByteArray number = QByteArray::number(900000000 + run * Count + i);
        // A statement that has been stepped must be reset before it can be bound again.
        for (sqlite3_stmt* st : {counter, code, master, master2})
            sqlite3_reset(st);
        // Leaves the counter one past the code just used: 900000106 after 900000105.
        bindText(counter, 1, QByteArray::number(900000001 + run * Count + i));
        sqlite3_step(counter);
        bindText(code, 1, number);
        bindText(code, 2, id);
        sqlite3_step(code);
        bindText(master, 1, id);
        sqlite3_step(master);
        bindText(master2, 1, id);
        bindText(master2, 2, QByteArrayLiteral("PLAINCLUTCH"));
        sqlite3_step(master2);
    }
    for (sqlite3_stmt* st : {counter, code, master, master2})
        sqlite3_finalize(st);
    // One statement raises the hatch number for the whole clutch after the loop.
    exec(db, "UPDATE species SET Hatchling = Hatchling + 50 WHERE CommonName = 'Bench Python'");
    exec(db, "COMMIT");
}

} // namespace

void benchHatchlingGeneration(QTextStream& out, app::Session& session, app::Prompter& prompter,
                              const QByteArray& dbPath) {
    store::Database& db = session.db();
    db.exec(QStringLiteral("INSERT INTO species (CommonName, Species, ClutchPrefix, Hatchling) "
                           "VALUES ('Bench Python', 'Python benchus', 'BENCH', 1)"));
    db.exec(QStringLiteral("INSERT INTO master (Id, Name, Sex, Species, CommonName, Sold, Dead, Inactive) "
                           "VALUES (?, 'Dam', 'F', 'Python benchus', 'Bench Python', 0, 0, 0)"),
            {Female});
    db.exec(QStringLiteral("INSERT INTO master2 (Id) VALUES (?)"), {Female});
    session.files().writeLines(app::SettingsFiles::Where::Data, QStringLiteral("segs.ini"), {QStringLiteral("1")});
    session.files().writeLines(app::SettingsFiles::Where::Data, QStringLiteral("segsdelimit.ini"),
                               {QStringLiteral("1")});
    for (int k = 1; k <= 4; ++k)
        db.exec(QStringLiteral("UPDATE usersetup SET s%1auto = 0, s%1text = NULL").arg(k));

    int run = 0;
    int made = 0;
    // Each of the nine runs gets a fresh clutch, BENCH0 to BENCH8, because run keeps counting
    // across runs.
    const double ours = medianMs(9, [&] {
        const QString clutchId = QStringLiteral("BENCH%1").arg(run++);
        db.exec(QStringLiteral("INSERT INTO clutch (FemaleID, ClutchID, Date, LiveOrEggs, TrackingGenerated, "
                               "FirstEggPiping, FinalNumberHatchlings) VALUES (?, ?, '2024-05-01', 'Eggs', 0, "
                               "'2024-06-30', ?)"),
                {Female, clutchId, Count});
        // made sums the hatchlings created in all runs and is checked against 9 × 50 below.
        made += int(breeding::HatchlingGeneration(session, prompter, session.collectionFilter())
                        .run(Female, clutchId, {false, {}})
                        .created.size());
    });

    // The plain side writes numbers of its own into the counter; ours is put back afterwards.
    const QVariant nextcode = db.scalar(QStringLiteral("SELECT nextcode FROM usersetup ORDER BY rowid LIMIT 1"));
    sqlite3* raw = nullptr;
    sqlite3_open_v2(dbPath.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Waits up to 5 s if the session's connection still holds a lock on the file.
    sqlite3_busy_timeout(raw, 5000);
    int plainRun = 0;
    const double plain = medianMs(9, [&] {
        // Every plain run adds another PLAINCLUTCH row, so plainGeneration always has exactly one
        // unmarked clutch to mark.
        exec(raw, "INSERT INTO clutch (FemaleID, ClutchID, Date, LiveOrEggs, TrackingGenerated) "
                  "VALUES ('BENCHDAM', 'PLAINCLUTCH', '2024-05-01', 'Eggs', 0)");
        plainGeneration(raw, plainRun++);
    });
    sqlite3_close(raw);
    report(out, QStringLiteral("generate 50 hatchlings (one transaction)"), ours, plain);
    // Only a shortfall is printed; nine runs of 50 give 450.
    if (made != 9 * Count)
        out << QStringLiteral("  generation made %1 of %2 records").arg(made).arg(9 * Count) << Qt::endl;

    // The bench collection as it was, but for the code counter: it stays ahead, as counters only grow.
    db.exec(QStringLiteral("DELETE FROM mastercodes WHERE Id IN (SELECT Id FROM master2 WHERE ClutchID LIKE 'BENCH%' "
                           "OR ClutchID = 'PLAINCLUTCH')"));
    // master comes next for the same reason; the dam itself is matched by Id.
    db.exec(QStringLiteral("DELETE FROM master WHERE Id IN (SELECT Id FROM master2 WHERE ClutchID LIKE 'BENCH%' "
                           "OR ClutchID = 'PLAINCLUTCH') OR Id = ?"),
            {Female});
    // master2 goes last, since both earlier deletes select through it.
    db.exec(QStringLiteral("DELETE FROM master2 WHERE ClutchID LIKE 'BENCH%' OR ClutchID = 'PLAINCLUTCH' OR Id = ?"),
            {Female});
    db.exec(QStringLiteral("DELETE FROM clutch WHERE FemaleID = ?"), {Female});
    db.exec(QStringLiteral("DELETE FROM species WHERE CommonName = 'Bench Python'"));
    // Writes back the counter value read before the plain side ran.
    db.exec(QStringLiteral("UPDATE usersetup SET nextcode = ?"), {nextcode});
}
