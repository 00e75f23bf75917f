#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "records/AnimalRecord.h"

#include <QDate>
#include <QTest>

using namespace tovan;
using records::AnimalRecord;

namespace {

struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    Fixture() {
        folders.writeHhIni("usadate");
        session = app::Session::start(folders.options(), prompter);
    }
    store::Database& db() { return session->db(); }
    QVariant one(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params); }
    void addAnimal(const QString& id, const QString& sex = "F", bool sold = false) {
        db().exec("INSERT INTO master (Id, Sex, Sold, Dead, Inactive) VALUES (?, ?, ?, 0, 0)", {id, sex, sold});
        db().exec("INSERT INTO master2 (Id, FeedingInterval) VALUES (?, 7)", {id});
    }
};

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
    void allocationFailureStoresNothing();
    void saveDerivesSoldAndDead();
    void cancelDropsNewRecord();
    void navigationUnderFilter();
    void clutchHistoryBySex();
};

void AnimalRecordTest::autoAssignedId_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("expected");
    QTest::newRow("prefix") << "AB" << "AB-" + year + "-7";
    QTest::newRow("no prefix") << "" << "-" + year + "-7";
}

void AnimalRecordTest::autoAssignedId() {
    QFETCH(QString, prefix);
    QFETCH(QString, expected);
    Fixture f;
    f.db().exec("UPDATE usersetup SET DefaultIdPrefix = ?, NextIDNumber = 7", {prefix});
    AnimalRecord r(*f.session, f.prompter);
    f.prompter.answerYes();
    r.startNew();
    QCOMPARE(f.prompter.texts(),
             QStringList({"Use the system auto-assigned ID?",
                          "ID \"" + prefix + "\" with year \"" + year + "\" with ID number \"7\" has been generated."}));
    QCOMPARE(r.id(), expected);
    QCOMPARE(f.one("SELECT NextIDNumber FROM usersetup").toInt(), 8);
    // Stored at once with its code and feeding interval, one second half, and open for editing.
    QCOMPARE(f.one("SELECT count(*) FROM master WHERE Id = ?", {expected}).toInt(), 1);
    QCOMPARE(f.db().rows("SELECT Id, FeedingInterval FROM master2"), QList<QVariantList>({{expected, 0}}));
    QCOMPARE(f.one("SELECT Code FROM mastercodes WHERE Id = ?", {expected}).toString(), QString("000000001"));
    QCOMPARE(f.one("SELECT nextcode FROM usersetup").toString(), QString("2"));
    QCOMPARE(r.scanCode(), QString("000000001"));
    QVERIFY(r.editing() && r.secondHalfEditing() && !r.inserting());
    r.setText("Name", "Nagini");
    QCOMPARE(r.save(), AnimalRecord::SaveResult::Saved);
    QCOMPARE(f.one("SELECT Name FROM master").toString(), QString("Nagini"));
    QCOMPARE(f.one("SELECT count(*) FROM master2").toInt(), 1);
}

void AnimalRecordTest::autoIdSkipsAnIdTypedByHand() {
    Fixture f;
    f.db().exec("UPDATE usersetup SET DefaultIdPrefix = 'AB', NextIDNumber = 7");
    f.addAnimal("AB-" + year + "-7");
    AnimalRecord r(*f.session, f.prompter);
    f.prompter.answerYes();
    r.startNew();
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
    f.db().exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000001', 'OLD')");
    f.db().exec("UPDATE usersetup SET nextcode = '2'");
    AnimalRecord r(*f.session, f.prompter);
    f.prompter.answerNo();
    r.startNew();
    QVERIFY(r.idFieldEnabled());
    r.setText("Id", typed);
    r.leaveIdField(typed);
    QCOMPARE(f.prompter.texts().last(), message);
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
    QCOMPARE(f.prompter.texts().last(), QString("You Must Enter a Unique ID for this animal in the ID field."));
    r.setText("Name", "Kaa");
    r.setText("Id", "KAA-1");
    r.leaveIdField("KAA-1");
    QVERIFY(!r.idFieldEnabled() && r.editing() && !r.inserting());
    QCOMPARE(f.db().rows("SELECT m.Id, m.Name, s.FeedingInterval, c.Code FROM master m JOIN master2 s ON s.Id = m.Id "
                         "JOIN mastercodes c ON c.Id = m.Id"),
             QList<QVariantList>({{"KAA-1", "Kaa", 0, "000000001"}}));
    r.setText("DOB", "03/05/2024");
    QCOMPARE(r.save(), AnimalRecord::SaveResult::Saved);
    QCOMPARE(f.one("SELECT DOB FROM master").toString(), QString("2024-03-05"));
    QCOMPARE(f.one("SELECT count(*) FROM master2").toInt(), 1);
}

void AnimalRecordTest::allocationFailureStoresNothing() {
    Fixture f;
    f.db().exec("UPDATE usersetup SET nextcode = NULL, NextIDNumber = 3");
    AnimalRecord r(*f.session, f.prompter);
    f.prompter.answerYes();
    r.startNew();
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
    r.setText("SoldPrice", "150");
    f.prompter.answerNo();
    QCOMPARE(r.save(), AnimalRecord::SaveResult::Saved);
    QCOMPARE(f.prompter.texts().last(), QString("Would you like to remove this animal from the rack location?"));
    QCOMPARE(f.db().rows("SELECT Sold, Dead FROM master"), QList<QVariantList>({{1, 0}}));
    f.prompter.clear();
    r.setText("SoldPrice", "");
    QCOMPARE(r.save(), AnimalRecord::SaveResult::Saved);
    QVERIFY(f.prompter.shown().isEmpty());
    QCOMPARE(f.db().rows("SELECT Sold, Dead FROM master"), QList<QVariantList>({{0, 0}}));
    // An inactive animal is asked about too; Yes is handed to the caller.
    r.setText("Inactive", "True");
    r.setText("DOD", "03/05/2024");
    f.prompter.answerYes();
    QCOMPARE(r.save(), AnimalRecord::SaveResult::SavedAskRack);
    QCOMPARE(f.db().rows("SELECT Sold, Dead, Inactive FROM master"), QList<QVariantList>({{0, 1, 1}}));
}

void AnimalRecordTest::cancelDropsNewRecord() {
    Fixture f;
    f.addAnimal("A");
    AnimalRecord r(*f.session, f.prompter);
    f.prompter.answerNo();
    r.startNew();
    r.setText("Id", "NEW");
    r.setText("Name", "never stored");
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
    QCOMPARE(r.count(), 2);
    r.last();
    QCOMPARE(r.id(), QString("B"));
    QVERIFY(r.atLast());
    r.next();
    QCOMPARE(r.id(), QString("B"));
    QVERIFY(!r.locate("C"));
    f.session->collectionFilter().click(records::CollectionFilter::ShowAll);
    r.applyCollectionFilter();
    QVERIFY(r.locate("C"));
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
    auto ids = [&] {
        QStringList out;
        const QList<QVariantList> rows = r.clutchHistory().value();
        for (const QVariantList& row : rows)
            out << row.at(2).toString();
        return out;
    };
    QVERIFY(r.locate("F1"));
    QCOMPARE(ids(), QStringList({"c1", "c2"}));
    QVERIFY(r.locate("M1"));
    QCOMPARE(ids(), QStringList({"c3", "c1", "c2"}));
    QVERIFY(r.locate("X1"));
    QVERIFY(!r.clutchHistory().has_value());
}

QTEST_GUILESS_MAIN(AnimalRecordTest)
#include "AnimalRecordTest.moc"
