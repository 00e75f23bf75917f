/*
 * Tests AnimalRecord, which shows and edits one animal at a time over master, master2 and
 * mastercodes, through a small fixture that starts a session on test folders and inserts animals
 * directly. The largest group checks that a new animal's ID, auto-assigned or typed, is validated
 * on every path that can store it: leaving the ID field, saving, starting another record, moving,
 * locating, refreshing, filtering or posting. A stored animal must get matching master, master2
 * and mastercodes rows with the next code; a refused one must take no code and leave the
 * consistency check empty. Other tests cover the flags derived on save, cancel, navigation under
 * the collection filter and clutch history by sex.
 */
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "records/AnimalRecord.h"
#include "store/ConsistencyCheck.h"

#include <QDate>
#include <QTest>
#include <functional>

using namespace tovan;
using records::AnimalRecord;

namespace {

// Each Fixture has its own folders and prompter, and the session starts only after the settings
// file is written.
struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    Fixture() {
        // The usadate setting makes typed dates read month first: 03/05/2024 is stored as
        // 2024-03-05 in typedIdStoredWithCode.
        folders.writeHhIni("usadate");
        session = app::Session::start(folders.options(), prompter);
    }
    store::Database& db() { return session->db(); }
    QVariant one(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params); }
    // Writes master and master2 rows, with FeedingInterval 7, but no mastercodes row; tests that
    // need a code insert it themselves.
    void addAnimal(const QString& id, const QString& sex = "F", bool sold = false) {
        db().exec("INSERT INTO master (Id, Sex, Sold, Dead, Inactive) VALUES (?, ?, ?, 0, 0)", {id, sex, sold});
        db().exec("INSERT INTO master2 (Id, FeedingInterval) VALUES (?, 7)", {id});
    }
};

// Auto-assigned IDs embed the current year, so expected IDs are built from it at run time.
const QString year = QString::number(QDate::currentDate().year());

} // namespace

class AnimalRecordTest : public QObject {
    Q_OBJECT

private slots:
    void autoAssignedId_data();
    void autoAssignedId();
    void autoIdSkipsAnIdTypedByHand();
    void typedIdRefused_data();
    void typedIdRefused();
    void typedIdStoredWithCode();
    void everyStorePathChecksTheId_data();
    void everyStorePathChecksTheId();
    void allocationFailureStoresNothing();
    void saveDerivesSoldAndDead();
    void cancelDropsNewRecord();
    void navigationUnderFilter();
    void clutchHistoryBySex();
};

void AnimalRecordTest::autoAssignedId_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("expected");
    // With prefix AB and NextIDNumber 7 the ID is prefix, dash, year, dash, number; with no prefix
    // it starts at the year.
    QTest::newRow("prefix") << "AB" << "AB-" + year + "-7";
    QTest::newRow("no prefix: no leading dash") << "" << year + "-7";
}

void AnimalRecordTest::autoAssignedId() {
    QFETCH(QString, prefix);
    QFETCH(QString, expected);
    Fixture f;
    f.db().exec("UPDATE usersetup SET DefaultIdPrefix = ?, NextIDNumber = 7", {prefix});
    AnimalRecord r(*f.session, f.prompter);
    // Yes takes the auto-assigned ID; No leads to the typed-ID path.
    f.prompter.answerYes();
    r.startNew();
    QCOMPARE(f.prompter.texts(),
             QStringList({"Use the system auto-assigned ID?",
                          "ID \"" + prefix + "\" with year \"" + year + "\" with ID number \"7\" has been generated."}));
    QCOMPARE(r.id(), expected);
    // The number is consumed at once, so 7 moves to 8.
    QCOMPARE(f.one("SELECT NextIDNumber FROM usersetup").toInt(), 8);
    // Stored at once with its code and feeding interval, one second half, and open for editing.
    QCOMPARE(f.one("SELECT count(*) FROM master WHERE Id = ?", {expected}).toInt(), 1);
    QCOMPARE(f.one("SELECT DateIn FROM master WHERE Id = ?", {expected}).toDate(), QDate::currentDate());
    // The new second half starts with FeedingInterval 0, not the 7 that addAnimal writes.
    QCOMPARE(f.db().rows("SELECT Id, FeedingInterval FROM master2"), QList<QVariantList>({{expected, 0}}));
    // A fresh store hands out the nine-digit code 000000001 and moves nextcode to 2.
    QCOMPARE(f.one("SELECT Code FROM mastercodes WHERE Id = ?", {expected}).toString(), QString("000000001"));
    QCOMPARE(f.one("SELECT nextcode FROM usersetup").toString(), QString("2"));
    QCOMPARE(r.scanCode(), QString("000000001"));
    // The animal is already stored, so the record is editing both halves rather than inserting.
    QVERIFY(r.editing() && r.secondHalfEditing() && !r.inserting());
    r.setText("Name", "Nagini");
    QCOMPARE(r.save(), AnimalRecord::SaveResult::Saved);
    QCOMPARE(f.one("SELECT Name FROM master").toString(), QString("Nagini"));
    // Saving updates the row stored at startNew; no second master2 row appears.
    QCOMPARE(f.one("SELECT count(*) FROM master2").toInt(), 1);
}

void AnimalRecordTest::autoIdSkipsAnIdTypedByHand() {
    Fixture f;
    f.db().exec("UPDATE usersetup SET DefaultIdPrefix = 'AB', NextIDNumber = 7");
    f.addAnimal("AB-" + year + "-7");
    AnimalRecord r(*f.session, f.prompter);
    f.prompter.answerYes();
    r.startNew();
    // AB-year-7 already exists, so 7 is skipped: the record takes 8 and NextIDNumber moves past it
    // to 9.
    QCOMPARE(r.id(), "AB-" + year + "-8");
    QCOMPARE(f.one("SELECT NextIDNumber FROM usersetup").toInt(), 9);
}

void AnimalRecordTest::typedIdRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("single quote") << "AB'1" << "Single quotes cannot be used in animal ID.";
    QTest::newRow("double quote") << "AB\"1" << "Double quotes cannot be used in animal ID.";
    QTest::newRow("taken") << "OLD" << "OLD is already assigned to another animal in the system.";
}

void AnimalRecordTest::typedIdRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Fixture f;
    f.addAnimal("OLD");
    // OLD holds code 000000001 and nextcode is set to 2, so any code handed out for the refused ID
    // would show here.
    f.db().exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'OLD')");
    f.db().exec("UPDATE usersetup SET nextcode = '2'");
    AnimalRecord r(*f.session, f.prompter);
    f.prompter.answerNo();
    r.startNew();
    QVERIFY(r.idFieldEnabled());
    r.setText("Id", typed);
    // setText only fills the field; leaveIdField is what checks the ID, as when focus leaves the
    // field.
    r.leaveIdField(typed);
    QCOMPARE(f.prompter.texts().last(), message);
    // A refused typed ID ends editing, locks the field and returns the record to OLD.
    QVERIFY(!r.editing() && !r.idFieldEnabled());
    QCOMPARE(f.db().rows("SELECT Id FROM master"), QList<QVariantList>({{"OLD"}}));
    QCOMPARE(f.db().rows("SELECT Code, Id FROM mastercodes"), QList<QVariantList>({{"000000001", "OLD"}}));
    QCOMPARE(f.one("SELECT nextcode FROM usersetup").toString(), QString("2"));
    QCOMPARE(r.id(), QString("OLD"));
    // The refused ID leaves no code to hand out to the next animal saved.
    r.setText("Name", "renamed");
    r.save();
    QCOMPARE(f.one("SELECT count(*) FROM mastercodes").toInt(), 1);
}

void AnimalRecordTest::typedIdStoredWithCode() {
    Fixture f;
    AnimalRecord r(*f.session, f.prompter);
    f.prompter.answerNo();
    r.startNew();
    // After No, the record waits for an ID typed by hand.
    QCOMPARE(f.prompter.texts().last(), QString("You Must Enter a Unique ID for this animal in the ID field."));
    r.setText("Name", "Kaa");
    r.setText("Id", "KAA-1");
    r.leaveIdField("KAA-1");
    // Leaving the ID field stores the animal at once, with the name typed before it and a code,
    // and keeps it open for editing.
    QVERIFY(!r.idFieldEnabled() && r.editing() && !r.inserting());
    QCOMPARE(f.db().rows("SELECT m.Id, m.Name, s.FeedingInterval, c.Code FROM master m JOIN master2 s ON s.Id = m.Id "
                         "JOIN mastercodes c ON c.Id = m.Id"),
             QList<QVariantList>({{"KAA-1", "Kaa", 0, "000000001"}}));
    r.setText("DOB", "03/05/2024");
    QCOMPARE(r.save(), AnimalRecord::SaveResult::Saved);
    QCOMPARE(f.one("SELECT DOB FROM master").toString(), QString("2024-03-05"));
    QCOMPARE(f.one("SELECT count(*) FROM master2").toInt(), 1);
}

namespace {

// The ways a pending new animal gets stored, each as the window or the tool calls it.
using StorePath = std::function<void(AnimalRecord&, test::ScriptedPrompter&)>;

// One store path; asksNext is set only for "new", which after storing starts another record and
// puts the auto-ID question.
struct PathCase {
    const char* name;
    StorePath run;
    bool asksNext = false; // New: a stored animal is followed by the next ID question
};

// Built once as a function-local static, so the data function and the test index the same list.
const QList<PathCase>& storePaths() {
    static const QList<PathCase> paths = {
        {"leave id", [](AnimalRecord& r, auto&) { r.leaveIdField(r.text("Id")); }},
        {"save", [](AnimalRecord& r, auto&) { r.save(); }},
        {"new", [](AnimalRecord& r, auto&) { r.startNew(); }, true},
        {"next", [](AnimalRecord& r, auto&) { r.next(); }},
        {"prior", [](AnimalRecord& r, auto&) { r.prior(); }},
        {"first", [](AnimalRecord& r, auto&) { r.first(); }},
        {"last", [](AnimalRecord& r, auto&) { r.last(); }},
        {"locate", [](AnimalRecord& r, auto&) { r.locate("OLD"); }},
        {"refresh", [](AnimalRecord& r, auto&) { r.refresh(); }},
        {"filter", [](AnimalRecord& r, auto&) { r.applyCollectionFilter(); }},
        {"post as is", [](AnimalRecord& r, auto&) { r.postAsIs(); }},
    };
    return paths;
}

} // namespace

void AnimalRecordTest::everyStorePathChecksTheId_data() {
    QTest::addColumn<int>("path");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: stored
    QTest::addColumn<bool>("dropped");    // refused and the new record dropped (else kept for correcting)
    // Each ID is tried on every path; dropped marks refusals that discard the pending record, as
    // against those that keep it for correcting.
    const struct {
        const char* name;
        QString typed;
        QString message;
        bool dropped;
    } ids[] = {
        {"plain", "T-9", "", false},
        {"single quote", "T'9", "Single quotes cannot be used in animal ID.", true},
        {"double quote", "T\"9", "Double quotes cannot be used in animal ID.", true},
        {"taken", "OLD", "OLD is already assigned to another animal in the system.", true},
        {"taken in other case", "old",
         "old differs only in letter case from OLD, which is already assigned to another animal in the system.", true},
        {"empty", "", "Please enter an ID for this animal.", false},
        {"blanks only", "   ", "Please enter an ID for this animal.", false},
        {"leading blank", " T-9", "An animal ID may not begin or end with a blank.", false},
        {"trailing blank", "T-9 ", "An animal ID may not begin or end with a blank.", false},
        {"tab", "T\t9", "An animal ID may not contain a line break, a tab or another control character.", false},
        {"line break", "T\n9", "An animal ID may not contain a line break, a tab or another control character.", false},
    };
    // Eleven paths by eleven IDs gives 121 rows, less the one skipped below: 120.
    for (int p = 0; p < storePaths().size(); ++p)
        for (const auto& id : ids) {
            if (p == 0 && id.typed.isEmpty())
                continue; // leaving the ID field before typing anything waits quietly
            QTest::addRow("%s / %s", storePaths().at(p).name, id.name) << p << id.typed << id.message << id.dropped;
        }
}

void AnimalRecordTest::everyStorePathChecksTheId() {
    QFETCH(int, path);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, dropped);
    const PathCase& how = storePaths().at(path);
    Fixture f;
    f.addAnimal("OLD");
    f.db().exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'OLD')");
    // With OLD holding 000000001 and nextcode 2, a stored animal must get 000000002; prefix AB and
    // NextIDNumber 1 fix what the next auto ID will be.
    f.db().exec("UPDATE usersetup SET nextcode = '2', DefaultIdPrefix = 'AB', NextIDNumber = 1");
    AnimalRecord r(*f.session, f.prompter);
    f.prompter.answerNo();
    r.startNew();
    r.setText("Name", "Kaa");
    r.setText("Id", typed);
    // Clearing drops the startNew prompts, so only messages from the store path are checked.
    f.prompter.clear();
    const bool stored = message.isEmpty();
    // An empty message marks a row that must be stored.
    if (stored && how.asksNext)
        f.prompter.answerYes(); // the next animal takes the auto-assigned ID
    how.run(r, f.prompter);
    // No queued answer may be left unused.
    QCOMPARE(f.prompter.pending(), 0);

    if (stored) {
        QCOMPARE(f.db().rows("SELECT m.Id, m.Name, s.FeedingInterval, c.Code FROM master m JOIN master2 s ON "
                             "s.Id = m.Id JOIN mastercodes c ON c.Id = m.Id WHERE m.Id = ?",
                             {typed}),
                 QList<QVariantList>({{typed, "Kaa", 0, "000000002"}}));
        QVERIFY(!r.idFieldEnabled());
        if (how.asksNext) {
            // The code flag of the stored animal did not carry over: the next one has its own code.
            const QString next = "AB-" + year + "-1";
            QCOMPARE(r.id(), next);
            // The next animal gets 000000003, one past the stored animal's code.
            QCOMPARE(f.one("SELECT Code FROM mastercodes WHERE Id = ?", {next}).toString(), QString("000000003"));
        }
        QVERIFY(!r.scanCodePending());
    } else {
        QVERIFY2(f.prompter.texts().contains(message), qPrintable(f.prompter.texts().join(" | ")));
        QCOMPARE(f.db().rows("SELECT Id FROM master"), QList<QVariantList>({{"OLD"}}));
        QCOMPARE(f.db().rows("SELECT Code, Id FROM mastercodes"), QList<QVariantList>({{"000000001", "OLD"}}));
        // A refused ID takes no code: nextcode still reads 2.
        QCOMPARE(f.one("SELECT nextcode FROM usersetup").toString(), QString("2"));
        // Dropped like the typed quote has always been; otherwise waiting, with what was typed.
        QCOMPARE(r.inserting(), !dropped);
        if (!dropped) {
            QVERIFY(r.idFieldEnabled() && r.scanCodePending());
            QCOMPARE(r.text("Name"), QString("Kaa"));
            // Correcting the kept record and saving stores it with 000000002, the code the refusal
            // left free.
            r.setText("Id", "T-10");
            QCOMPARE(r.save(), AnimalRecord::SaveResult::Saved);
            QCOMPARE(f.one("SELECT Code FROM mastercodes WHERE Id = 'T-10'").toString(), QString("000000002"));
        }
    }
    // Every row must end with checkConsistency reporting nothing.
    QCOMPARE(store::checkConsistency(f.db()), QStringList());
}

void AnimalRecordTest::allocationFailureStoresNothing() {
    Fixture f;
    // A NULL nextcode leaves no code to allocate, while NextIDNumber 3 shows whether the ID number
    // is consumed.
    f.db().exec("UPDATE usersetup SET nextcode = NULL, NextIDNumber = 3");
    AnimalRecord r(*f.session, f.prompter);
    f.prompter.answerYes();
    r.startNew();
    // The failure appears as a warning whose text names nextcode, and neither master nor
    // mastercodes gains a row.
    QVERIFY(f.prompter.shown().last().startsWith("warning: "));
    QVERIFY(f.prompter.texts().last().contains("nextcode"));
    QCOMPARE(f.one("SELECT count(*) FROM master").toInt(), 0);
    QCOMPARE(f.one("SELECT count(*) FROM mastercodes").toInt(), 0);
    // The ID number was taken before the failure: like a code, it is skipped, never given twice.
    QCOMPARE(f.one("SELECT NextIDNumber FROM usersetup").toInt(), 4);
}

void AnimalRecordTest::saveDerivesSoldAndDead() {
    Fixture f;
    f.addAnimal("A");
    AnimalRecord r(*f.session, f.prompter);
    // A sold price sets Sold on save and brings the rack question; answering No gives plain Saved.
    r.setText("SoldPrice", "150");
    f.prompter.answerNo();
    QCOMPARE(r.save(), AnimalRecord::SaveResult::Saved);
    QCOMPARE(f.prompter.texts().last(), QString("Would you like to remove this animal from the rack location?"));
    QCOMPARE(f.db().rows("SELECT Sold, Dead FROM master"), QList<QVariantList>({{1, 0}}));
    f.prompter.clear();
    // Clearing the price clears Sold, and no question is asked.
    r.setText("SoldPrice", "");
    QCOMPARE(r.save(), AnimalRecord::SaveResult::Saved);
    QVERIFY(f.prompter.shown().isEmpty());
    QCOMPARE(f.db().rows("SELECT Sold, Dead FROM master"), QList<QVariantList>({{0, 0}}));
    // An inactive animal is asked about too; Yes is handed to the caller.
    r.setText("Inactive", "True");
    r.setText("DOD", "03/05/2024");
    f.prompter.answerYes();
    // A date of death sets Dead; with Inactive set the rack question comes again, and Yes is
    // returned as SavedAskRack.
    QCOMPARE(r.save(), AnimalRecord::SaveResult::SavedAskRack);
    QCOMPARE(f.db().rows("SELECT Sold, Dead, Inactive FROM master"), QList<QVariantList>({{0, 1, 1}}));
}

void AnimalRecordTest::cancelDropsNewRecord() {
    Fixture f;
    f.addAnimal("A");
    AnimalRecord r(*f.session, f.prompter);
    f.prompter.answerNo();
    r.startNew();
    // Neither ID nor name is stored yet, since the ID field has not been left.
    r.setText("Id", "NEW");
    r.setText("Name", "never stored");
    // Cancel discards the pending record, returns to A and clears the pending scan code.
    r.cancel();
    QCOMPARE(r.id(), QString("A"));
    QCOMPARE(f.one("SELECT count(*) FROM master").toInt(), 1);
    QCOMPARE(f.one("SELECT count(*) FROM master2").toInt(), 1);
    QVERIFY(!r.editing());
    QVERIFY(!r.scanCodePending());
}

void AnimalRecordTest::navigationUnderFilter() {
    Fixture f;
    for (const char* id : {"A", "B", "C", "D"})
        f.addAnimal(id, "F", QByteArray(id) >= "C");
    f.session->collectionFilter().click(records::CollectionFilter::HideSold);
    AnimalRecord r(*f.session, f.prompter);
    // HideSold leaves A and B in the collection.
    QCOMPARE(r.count(), 2);
    r.last();
    QCOMPARE(r.id(), QString("B"));
    QVERIFY(r.atLast());
    // next at the last record stays there.
    r.next();
    QCOMPARE(r.id(), QString("B"));
    // locate finds only animals inside the current filter.
    QVERIFY(!r.locate("C"));
    f.session->collectionFilter().click(records::CollectionFilter::ShowAll);
    // After the session's filter changes, the record must reapply it before C can be found.
    r.applyCollectionFilter();
    QVERIFY(r.locate("C"));
    // Locating loads the master2 half as well.
    QCOMPARE(r.text("FeedingInterval"), QString("7"));
    // An edit is posted before moving on.
    r.setText("Name", "edited");
    r.first();
    QCOMPARE(f.one("SELECT Name FROM master WHERE Id = 'C'").toString(), QString("edited"));
}

void AnimalRecordTest::clutchHistoryBySex() {
    Fixture f;
    f.addAnimal("F1", "F");
    f.addAnimal("M1", "M");
    f.addAnimal("X1", "X");
    f.db().exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID, Date) VALUES "
                "('F1', 'M1', 'c2', '2024-05-01'), ('F1', 'M1', 'c1', '2023-05-01'), ('F9', 'M1', 'c3', '2022-01-01')");
    AnimalRecord r(*f.session, f.prompter);
    // Collects column 2, the ClutchID, of each history row in the order returned.
    auto ids = [&] {
        QStringList out;
        const QList<QVariantList> rows = r.clutchHistory().value();
        for (const QVariantList& row : rows)
            out << row.at(2).toString();
        return out;
    };
    QVERIFY(r.locate("F1"));
    // A female's history holds only clutches where she is FemaleID, oldest date first.
    QCOMPARE(ids(), QStringList({"c1", "c2"}));
    QVERIFY(r.locate("M1"));
    // A male's history holds clutches where he is MaleID, C3 included although its mother F9 is
    // not in master, ordered 2022, 2023, 2024.
    QCOMPARE(ids(), QStringList({"c3", "c1", "c2"}));
    QVERIFY(r.locate("X1"));
    // For sex X the optional is empty, rather than holding an empty list.
    QVERIFY(!r.clutchHistory().has_value());
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(AnimalRecordTest)
#include "AnimalRecordTest.moc"
