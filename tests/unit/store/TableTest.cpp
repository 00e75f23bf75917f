// The table cursor: moving in key order, locating, changing, filters, ranges and hooks.
#include "store/Table.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "TestStore.h"

#include <QFile>
#include <algorithm>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

using namespace tovan::store;

// Every test function gets a freshly opened empty store holding the Master, Master2, Activity and
// Species tables from init, and cleanup closes it.
class TableTest : public QObject {
    Q_OBJECT

private:
    // One directory serves the whole object; init reopens the same file name in it before each
    // test.
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;

    static QString s(const char* text) { return QString::fromUtf8(text); }

    // The catalogue definition supplies both table and indexes; findKey on Master2 and the range
    // tests depend on the indexes existing.
    void create(const char* file) {
        const TableDef& def = Catalogue::get(s(file));
        m_db->createTable(def);
        m_db->createIndexes(def);
    }

    // Master rows: Id, Name, Sex, rackid, tubid
    void addAnimals(const QList<QStringList>& rows) {
        Table t(*m_db, s("Master.db"));
        for (const QStringList& r : rows)
            t.appendRecord(
                {r.value(0), r.value(1), QVariant(), QVariant(), QVariant(), QVariant(), r.value(2)});
        for (const QStringList& r : rows) {
            QVERIFY(t.findKey(r.value(0)));
            t.edit();
            t.setText(s("rackid"), r.value(3));
            t.setText(s("tubid"), r.value(4));
            t.post();
        }
    }

    void addActivity(const QString& id, const QString& stamp, const QString& activity = QString()) {
        Table t(*m_db, s("Activity.db"));
        t.insert();
        t.setText(s("Id"), id);
        t.setText(s("Stamp"), stamp);
        t.setText(s("Activity"), activity);
        t.post();
    }

    // Leaves the cursor at eof, which stays on the last record.
    static QStringList walk(Table& t, const char* field = "Id") {
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.asText(s(field));
        return out;
    }

    // Reads one count through raw SQL so assertions bypass the cursor entirely.
    int count(const char* sql) { return m_db->scalar(s(sql)).toInt(); }

    // The server counts no steps: its plans for both range conditions must read an index.
    void rangeOnLargeTableUsesIndexesOnServer(int animals, int perAnimal) {
        // One statement: 80,000 inserts one by one would take the server half a minute.
        m_db->exec(QStringLiteral("INSERT INTO activity (Id, Date, Activity, Stamp) SELECT 'ANIMAL' || "
                                  "lpad(CAST(a AS text), 4, '0'), CAST(DATE '2000-01-01' + r AS text), 'Feeding', "
                                  "lpad(CAST(%1 - r AS text), 5) FROM generate_series(0, %2) a, generate_series(0, %3) r")
                       .arg(perAnimal)
                       .arg(animals - 1)
                       .arg(perAnimal - 1));
        // Both exact and case-ignoring ranges must find exactly one animal's rows.
        for (const bool ignoreCase : {false, true}) {
            Table detail(*m_db, s("Activity.db"));
            detail.setRange({s("Id")}, {ignoreCase ? s("animal0123") : s("ANIMAL0123")}, ignoreCase);
            QCOMPARE(detail.recordCount(), perAnimal);
        }
        // Refreshes the server's statistics so its plans reflect the full table.
        m_db->exec(s("ANALYZE activity"));
        // These two conditions are the exact and the NOCASE forms a range produces; every plan
        // line is joined and searched.
        for (const char* where : {"Id = 'ANIMAL0123'", "Id = 'animal0123' COLLATE NOCASE"}) {
            QString plan;
            for (const QVariantList& r : m_db->rows(s("EXPLAIN SELECT rowid FROM activity WHERE ") + s(where)))
                plan += r.value(0).toString() + QLatin1Char('\n');
            QVERIFY2(plan.contains(s("Index")) && !plan.contains(s("Seq Scan")), qPrintable(plan));
        }
    }

private slots:
    // Runs before each test function, so tests start with empty tables.
    void init() {
        QVERIFY(m_dir.isValid());
        m_db = tovan::test::openEmptyStore(m_dir.filePath(s("hh.sqlite3")));
        create("Master.db");
        create("Master2.db");
        create("Activity.db");
        create("Species.DB");
    }
    // Closes the connection before the next init opens the same file.
    void cleanup() { m_db.reset(); }

    // Master follows its primary key; Species has none and keeps table order.
    void movesInKeyOrder() {
        // Appended out of key order; the walk below must still return A1, B2, C3.
        addAnimals({{s("C3")}, {s("A1")}, {s("B2")}});
        Table t(*m_db, s("Master.db"));
        QCOMPARE(t.recordCount(), 3);
        QCOMPARE(walk(t), (QStringList{s("A1"), s("B2"), s("C3")}));
        QVERIFY(t.eof());
        QCOMPARE(t.asText(s("Id")), s("C3")); // eof stays on the last record

        // last() already reports eof while still on a record; prior then steps back until bof,
        // ending at position 0.
        t.last();
        QVERIFY(t.eof());
        QVERIFY(!t.bof());
        QStringList back;
        for (; !t.bof(); t.prior())
            back << t.asText(s("Id"));
        QCOMPARE(back, (QStringList{s("C3"), s("B2"), s("A1")}));
        QCOMPARE(t.recNo(), 0);

        // Species has no key, so it keeps the order rows were appended in.
        Table species(*m_db, s("Species.DB"));
        for (const char* name : {"Zebra", "Anole", "Milk snake"})
            species.appendRecord({s(name)});
        QCOMPARE(walk(species, "CommonName"), (QStringList{s("Zebra"), s("Anole"), s("Milk snake")}));
    }

    // Rows are read in blocks; what was written since, by any path on the connection, is what a
    // move shows, and a walk over several blocks meets every row once in key order.
    void movesSeeWritesMadeSinceTheRowsWereRead() {
        QList<QStringList> animals;
        QStringList ids;
        // 150 Ids, A000 to A149, zero-padded so text order matches numeric order across blocks.
        for (int i = 0; i < 150; ++i) {
            ids << QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'));
            animals << QStringList{ids.last(), s("old")};
        }
        addAnimals(animals);
        Table t(*m_db, s("Master.db"));
        QCOMPARE(walk(t), ids);
        QStringList back;
        for (t.last(); !t.bof(); t.prior())
            back << t.asText(s("Id"));
        std::reverse(back.begin(), back.end());
        QCOMPARE(back, ids);

        // Writes below happen after the rows were read, so each next must reread rather than show
        // the old row.
        t.first();
        m_db->exec(s("UPDATE master SET Name = 'by SQL' WHERE Id = 'A001'"));
        t.next();
        QCOMPARE(t.asText(s("Name")), s("by SQL"));
        {
            Table other(*m_db, s("Master.db"));
            QVERIFY(other.findKey(s("A002")));
            other.edit();
            other.setText(s("Name"), s("by another cursor"));
            other.post();
        }
        t.next();
        QCOMPARE(t.asText(s("Name")), s("by another cursor"));
        // The row that would come next is deleted, so the move lands on A004, still holding its
        // old name.
        m_db->exec(s("DELETE FROM master WHERE Id = 'A003'"));
        t.next();
        QCOMPARE(t.asText(s("Id")), s("A004"));
        QCOMPARE(t.asText(s("Name")), s("old"));
    }

    // An empty table is at both eof and bof with position -1; moves do nothing, and only remove
    // throws.
    void emptyTable() {
        Table t(*m_db, s("Master.db"));
        QVERIFY(t.eof());
        QVERIFY(t.bof());
        QCOMPARE(t.recordCount(), 0);
        QCOMPARE(t.recNo(), -1);
        QCOMPARE(t.asText(s("Id")), QString());
        t.next();
        t.prior();
        QVERIFY(t.eof() && t.bof());
        QVERIFY_THROWS_EXCEPTION(StoreError, t.remove());
    }

    // fields takes one name or several joined by ';', with one value per field.
    void locate_data() {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QString>("found"); // empty: not found

        // Stored Ids are Ab1, ab2 and AB3, so an exact ab1 matches nothing.
        QTest::newRow("exact, other case") << s("Id") << QVariantList{s("ab1")} << false << QString();
        QTest::newRow("ignoring case") << s("Id") << QVariantList{s("ab1")} << true << s("Ab1");
        QTest::newRow("exact") << s("Id") << QVariantList{s("AB3")} << false << s("AB3");
        // Élan and élan both match ÉLAN, so case folding must cover non-ASCII letters; the first
        // in key order wins.
        QTest::newRow("non-ASCII ignoring case, first in key order")
            << s("Name") << QVariantList{s("ÉLAN")} << true << s("Ab1");
        QTest::newRow("non-ASCII exact") << s("Name") << QVariantList{s("élan")} << false << s("ab2");
        QTest::newRow("two fields") << s("rackid;tubid") << QVariantList{s("R1"), 2} << false << s("ab2");
        // A text "1" must match the numeric tubid 1.
        QTest::newRow("two fields, number as text")
            << s("rackid;tubid") << QVariantList{s("R2"), s("1")} << false << s("AB3");
        QTest::newRow("two fields ignoring case")
            << s("rackid;tubid") << QVariantList{s("r1"), 2} << true << s("ab2");
        QTest::newRow("two fields exact, other case")
            << s("rackid;tubid") << QVariantList{s("r1"), 2} << false << QString();
        QTest::newRow("two fields, second differs")
            << s("rackid;tubid") << QVariantList{s("R2"), 2} << false << QString();
        // The empty value matches ab2, whose Sex was appended as an empty QString.
        QTest::newRow("empty value finds empty field")
            << s("Sex") << QVariantList{QString()} << false << s("ab2");
        // 51 characters is one more than the Id field holds; this must be a plain miss, not an
        // error.
        QTest::newRow("wider than the field")
            << s("Id") << QVariantList{QString(51, QLatin1Char('a'))} << false << QString();
    }

    void locate() {
        QFETCH(QString, fields);
        QFETCH(QVariantList, values);
        QFETCH(bool, ignoreCase);
        QFETCH(QString, found);

        addAnimals({{s("Ab1"), s("Élan"), s("M"), s("R1"), s("1")},
                    {s("ab2"), s("élan"), QString(), s("R1"), s("2")},
                    {s("AB3"), s("Max"), s("F"), s("R2"), s("1")}});
        Table t(*m_db, s("Master.db"));
        // Starts at the last record so a failed locate can be shown to leave the cursor where it
        // was.
        t.last();
        const QString before = t.asText(s("Id"));
        QCOMPARE(t.locate(fields, values, ignoreCase), !found.isEmpty());
        QCOMPARE(t.asText(s("Id")), found.isEmpty() ? before : found);
        if (!found.isEmpty()) {
            // A found record's recNo is its position in the full key-order walk.
            const int at = t.recNo();
            QCOMPARE(at, walk(t).indexOf(found));
        }
    }

    void findKeyOnEitherAnimalTable() {
        addAnimals({{s("A1")}, {s("B2")}});
        Table master(*m_db, s("Master.db"));
        QVERIFY(master.findKey(s("B2")));
        // findKey matches the key exactly, so the lowercase b2 below is a miss.
        QCOMPARE(master.recNo(), 1);
        QVERIFY(!master.findKey(s("b2")));

        Table master2(*m_db, s("Master2.db")); // no primary key: its Id index is the key
        master2.appendRecord({s("Z9")});
        master2.appendRecord({s("B2")});
        // B2 was appended second and is found at position 1.
        QVERIFY(master2.findKey(s("B2")));
        QCOMPARE(master2.recNo(), 1);

        Table species(*m_db, s("Species.DB"));
        // Species has neither a key nor an Id index, so findKey throws.
        QVERIFY_THROWS_EXCEPTION(StoreError, species.findKey(s("x")));
    }

    void duplicateKeyIsRecognised() {
        addAnimals({{s("A1")}, {s("B2")}});
        Table t(*m_db, s("Master.db"));
        t.insert();
        t.setText(s("Id"), s("A1"));
        try {
            t.post();
            QFAIL("a second A1 was posted");
        } catch (const StoreError& e) {
            QVERIFY2(e.isDuplicateKey(), qPrintable(e.message()));
        }
        // A rejected post keeps the record in Insert with its values, so only the Id needs
        // changing before posting again.
        QCOMPARE(t.state(), Table::State::Insert); // the keeper can correct the ID
        t.setText(s("Id"), s("C3"));
        t.post();
        QCOMPARE(count("SELECT count(*) FROM master"), 3);

        // changing a key onto another record's key
        QVERIFY(t.findKey(s("B2")));
        t.edit();
        t.setText(s("Id"), s("C3"));
        QVERIFY_THROWS_EXCEPTION(StoreError, t.post());
        // cancel drops the clashing change and restores B2.
        t.cancel();
        QCOMPARE(t.asText(s("Id")), s("B2"));

        // a two-field key
        addActivity(s("A1"), s("s1"));
        try {
            addActivity(s("A1"), s("s1"));
            QFAIL("a duplicate activity key was posted");
        } catch (const StoreError& e) {
            QVERIFY(e.isDuplicateKey());
        }
        // The second addActivity left its record unposted, so only one row exists.
        QCOMPARE(count("SELECT count(*) FROM activity"), 1);
    }

    // Posting without the required Id throws and writes nothing.
    void requiredFieldRefused() {
        Table t(*m_db, s("Master.db"));
        t.insert();
        t.setText(s("Name"), s("no id"));
        QVERIFY_THROWS_EXCEPTION(StoreError, t.post());
        QCOMPARE(count("SELECT count(*) FROM master"), 0);
    }

    // Writing in Browse, writing an unknown field name and reading an out-of-range position each
    // throw.
    void writingNeedsEditOrInsert() {
        addAnimals({{s("A1")}});
        Table t(*m_db, s("Master.db"));
        QVERIFY_THROWS_EXCEPTION(StoreError, t.setText(s("Name"), s("x")));
        QVERIFY_THROWS_EXCEPTION(StoreError, t.setText(s("NoSuchField"), s("x")));
        QVERIFY_THROWS_EXCEPTION(StoreError, t.asText(99));
    }

    // Positions follow catalogue field order: 0 is Id, 7 DOB, 16 Sold. Dates read back as
    // MM/dd/yyyy and the text "true" sets a boolean.
    void fieldsByPosition() {
        Table t(*m_db, s("Master.db"));
        t.insert();
        t.setText(0, s("A1"));             // Id
        t.setValue(7, QDate(2020, 2, 29)); // DOB
        t.setText(16, s("true"));          // Sold
        t.post();
        QCOMPARE(t.asText(s("Id")), s("A1"));
        QCOMPARE(t.asText(7), s("02/29/2020"));
        QCOMPARE(t.asBool(s("Sold")), true);
        QCOMPARE(t.value(0), QVariant(s("A1")));
    }

    void filterHidesRows() {
        addAnimals({{s("A1"), s("n"), s("M")},
                    {s("B2"), s("n"), s("F")},
                    {s("C3"), s("n"), s("M")},
                    {s("D4"), s("n"), s("F")}});
        Table t(*m_db, s("Master.db"));
        // The filter is an SQL condition; hidden rows are invisible to moves, counts, locate and
        // findKey, and failed searches keep the cursor on C3.
        t.setFilter(s("Sex = 'M'"));
        QCOMPARE(t.recordCount(), 2);
        QCOMPARE(walk(t), (QStringList{s("A1"), s("C3")}));
        t.last();
        QCOMPARE(t.asText(s("Id")), s("C3"));
        QVERIFY(!t.locate(s("Id"), {s("B2")}));
        QVERIFY(!t.findKey(s("D4")));
        QCOMPARE(t.asText(s("Id")), s("C3"));

        // a record posted outside the filter drops out of sight
        QVERIFY(t.findKey(s("A1")));
        t.edit();
        t.setText(s("Sex"), s("F"));
        // A1 no longer matches the filter after posting, so the count drops to 1 and the cursor
        // moves to C3.
        t.post();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.asText(s("Id")), s("C3"));

        t.clearFilter();
        QCOMPARE(t.recordCount(), 4);
        QVERIFY(t.findKey(s("D4")));
    }

    // Every operation here leaves the current record, so each must post the pending edit first.
    void movingPostsAChangedRecord_data() {
        QTest::addColumn<QString>("move");
        for (const char* m :
             {"next", "prior", "first", "last", "refresh", "locate", "setFilter", "setRange", "insert"})
            QTest::newRow(m) << s(m);
    }

    void movingPostsAChangedRecord() {
        QFETCH(QString, move);
        addAnimals({{s("A1")}, {s("B2")}, {s("C3")}});
        Table t(*m_db, s("Master.db"));
        QVERIFY(t.findKey(s("B2")));
        t.edit();
        t.setText(s("Name"), s("changed"));
        if (move == s("next"))
            t.next();
        else if (move == s("prior"))
            t.prior();
        else if (move == s("first"))
            t.first();
        else if (move == s("last"))
            t.last();
        else if (move == s("refresh"))
            t.refresh();
        else if (move == s("locate"))
            t.locate(s("Id"), {s("A1")});
        else if (move == s("setFilter"))
            t.setFilter(s("Sex = 'M'"));
        else if (move == s("setRange"))
            t.setRange({s("Id")}, {s("A1")});
        else if (move == s("insert"))
            t.insert();
        QCOMPARE(m_db->scalar(s("SELECT Name FROM master WHERE Id = 'B2'")).toString(), s("changed"));
        // Only insert leaves a new record open; every other operation ends in Browse.
        QVERIFY(move == s("insert") ? t.state() == Table::State::Insert : t.state() == Table::State::Browse);
    }

    // A new record with no field set is discarded by a move instead of posted, so no
    // required-field error arises.
    void movingDropsAnUntouchedNewRecord() {
        addAnimals({{s("A1")}});
        Table t(*m_db, s("Master.db"));
        t.insert();
        t.next();
        QCOMPARE(t.state(), Table::State::Browse);
        QCOMPARE(count("SELECT count(*) FROM master"), 1);
    }

    // Changing A1's Id to B2 clashes, so the move throws and the cursor stays in Edit at position
    // 0.
    void failedPostStopsTheMove() {
        addAnimals({{s("A1")}, {s("B2")}});
        Table t(*m_db, s("Master.db"));
        t.first();
        t.edit();
        t.setText(s("Id"), s("B2"));
        QVERIFY_THROWS_EXCEPTION(StoreError, t.next());
        QCOMPARE(t.state(), Table::State::Edit);
        QCOMPARE(t.recNo(), 0);
    }

    // Posting keeps the cursor on the record, wherever its key now sorts.
    void postedRecordTakesItsKeyPlace() {
        // C3 sorts between B2 and D4, so after posting it sits at position 1; renamed to A0 it
        // moves to position 0.
        addAnimals({{s("B2")}, {s("D4")}});
        Table t(*m_db, s("Master.db"));
        t.insert();
        t.setText(s("Id"), s("C3"));
        t.post();
        QCOMPARE(t.recNo(), 1);
        QCOMPARE(t.asText(s("Id")), s("C3"));
        t.edit();
        t.setText(s("Id"), s("A0"));
        t.post();
        QCOMPARE(t.recNo(), 0);
        t.next();
        QCOMPARE(t.asText(s("Id")), s("B2"));
        QCOMPARE(walk(t), (QStringList{s("A0"), s("B2"), s("D4")}));
    }

    // Removing moves to the following record, or to the previous one when the last is removed;
    // removing during an edit drops the edit too.
    void removeKeepsAPlace() {
        addAnimals({{s("A1")}, {s("B2")}, {s("C3")}});
        Table t(*m_db, s("Master.db"));
        QVERIFY(t.findKey(s("B2")));
        t.remove();
        QCOMPARE(t.asText(s("Id")), s("C3"));
        t.remove();
        QCOMPARE(t.asText(s("Id")), s("A1"));
        QCOMPARE(t.recordCount(), 1);
        t.edit();
        t.setText(s("Name"), s("never posted"));
        t.remove(); // deletes the record, dropping the edit
        QCOMPARE(t.recordCount(), 0);
        QCOMPARE(count("SELECT count(*) FROM master"), 0);
    }

    // Values follow field order: Id, Date, Activity, a null, FoodType, then a boolean that reads
    // back as False. Fields left out stay null.
    void appendRecordInFieldOrder() {
        Table t(*m_db, s("Activity.db"));
        t.appendRecord({s("A1"), QDate(2024, 5, 1), s("Feeding"), QVariant(), s("Mouse"), s("FT"), false});
        QCOMPARE(t.asText(s("Date")), s("05/01/2024"));
        QCOMPARE(t.asText(s("FoodType")), s("Mouse"));
        QCOMPARE(t.asText(s("Regurge")), s("False"));
        QVERIFY(t.isNull(s("Stamp")));

        // One value more than the field count throws, as does a value that cannot become a date;
        // neither writes a row or leaves the cursor out of Browse.
        QVariantList tooMany(t.fieldCount() + 1, QVariant());
        QVERIFY_THROWS_EXCEPTION(StoreError, t.appendRecord(tooMany));
        QVERIFY_THROWS_EXCEPTION(StoreError, t.appendRecord({s("A2"), s("not a date")}));
        QCOMPARE(t.state(), Table::State::Browse);
        QCOMPARE(count("SELECT count(*) FROM activity"), 1);
    }

    // emptyTable deletes every row, including the F row the filter hides.
    void emptyTableRemovesEveryRow() {
        addAnimals({{s("A1"), s("n"), s("M")}, {s("B2"), s("n"), s("F")}});
        Table t(*m_db, s("Master.db"));
        t.setFilter(s("Sex = 'M'"));
        t.emptyTable();
        QCOMPARE(t.recordCount(), 0);
        QCOMPARE(count("SELECT count(*) FROM master"), 0);
    }

    // The activity rows of one animal, in key order, following the animal shown.
    void rangeFollowsTheMaster() {
        // Five rows out of order, including a lowercase a1, to test range bounds, key order and
        // case handling.
        addActivity(s("A1"), s("3"));
        addActivity(s("B2"), s("9"));
        addActivity(s("A1"), s("1"));
        addActivity(s("a1"), s("2"));
        addActivity(s("A1"), s("2"));

        Table detail(*m_db, s("Activity.db"));
        detail.setRange({s("Id")}, {s("A1")});
        QCOMPARE(detail.recordCount(), 3);
        // Key (Id, Stamp) orders A1's rows 1, 2, 3 whatever order they were added in.
        QCOMPARE(walk(detail, "Stamp"), (QStringList{s("1"), s("2"), s("3")}));
        QVERIFY(!detail.locate(s("Stamp"), {s("9")})); // B2's row is outside the range

        // a new detail row belongs to the record the range follows
        detail.insert();
        // Inserting inside a range fills the range field with its value.
        QCOMPARE(detail.asText(s("Id")), s("A1"));
        detail.setText(s("Stamp"), s("4"));
        detail.post();
        QCOMPARE(detail.recordCount(), 4);
        QCOMPARE(count("SELECT count(*) FROM activity WHERE Id = 'A1' AND Stamp = '4'"), 1);

        detail.setRange({s("Id")}, {s("B2")});
        QCOMPARE(walk(detail, "Stamp"), (QStringList{s("9")}));

        // as the NOCASE Id index compares
        detail.setRange({s("Id")}, {s("a1")}, true);
        // Ignoring case, a1 matches A1's four rows plus the a1 row: 5.
        QCOMPARE(detail.recordCount(), 5);

        // a range and a filter together
        detail.setRange({s("Id")}, {s("A1")});
        detail.setFilter(s("Stamp = '2' or Stamp = '4'"));
        QCOMPARE(walk(detail, "Stamp"), (QStringList{s("2"), s("4")}));

        // editing a detail that has no rows starts one
        detail.clearFilter();
        // With no rows in the C3 range, edit starts an insert for C3 instead of failing.
        detail.setRange({s("Id")}, {s("C3")});
        QVERIFY(detail.isEmpty());
        detail.edit();
        QCOMPARE(detail.state(), Table::State::Insert);
        detail.setText(s("Stamp"), s("1"));
        detail.post();
        QCOMPARE(count("SELECT count(*) FROM activity WHERE Id = 'C3'"), 1);

        detail.clearRange();
        // 7 rows: the five added first, A1/4 and C3/1.
        QCOMPARE(detail.recordCount(), 7);
    }

    // afterInsert can fill defaults, beforePost can change fields or refuse by throwing, and
    // afterPost sees the values as written.
    void hooks() {
        Table t(*m_db, s("Activity.db"));
        QStringList calls;
        t.setAfterInsert([&](Table& tb) {
            calls << s("afterInsert");
            tb.setValue(s("Date"), QDate(2024, 1, 2));
        });
        t.setBeforePost([&](Table& tb) {
            calls << s("beforePost");
            if (tb.asText(s("Activity")) == s("refuse"))
                throw StoreError(s("refused by the hook"));
            tb.setText(s("Stamp"), tb.asText(s("Id")) + s("-stamp"));
        });
        t.setAfterPost([&](Table& tb) { calls << s("afterPost:") + tb.asText(s("Stamp")); });

        t.insert();
        t.setText(s("Id"), s("A1"));
        t.post();
        QCOMPARE(calls, (QStringList{s("afterInsert"), s("beforePost"), s("afterPost:A1-stamp")}));
        // Dates are stored as ISO text.
        QCOMPARE(m_db->scalar(s("SELECT Date FROM activity")).toString(), s("2024-01-02"));

        calls.clear();
        t.insert();
        t.setText(s("Id"), s("A2"));
        t.setText(s("Activity"), s("refuse"));
        // A refusing beforePost stops the post: afterPost is not called, the record stays in
        // Insert and nothing is written.
        QVERIFY_THROWS_EXCEPTION(StoreError, t.post());
        QCOMPARE(calls, (QStringList{s("afterInsert"), s("beforePost")}));
        QCOMPARE(t.state(), Table::State::Insert);
        QCOMPARE(count("SELECT count(*) FROM activity"), 1);
    }

    void fiftyCharacterIdStoredWhole_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("field");
        QTest::newRow("Master") << s("Master.db") << s("Id");
        QTest::newRow("Master2") << s("Master2.db") << s("Id");
        QTest::newRow("Activity") << s("Activity.db") << s("Id");
        QTest::newRow("Photos") << s("Photos.db") << s("Id");
        QTest::newRow("mastercodes") << s("mastercodes.db") << s("Id");
        QTest::newRow("tubs") << s("tubs.DB") << s("Animalid");
    }

    // Tables not made in init are created here; the raw SQL read shows the Id is stored without
    // truncation.
    void fiftyCharacterIdStoredWhole() {
        QFETCH(QString, file);
        QFETCH(QString, field);
        if (!m_db->hasTable(file))
            m_db->createTable(Catalogue::get(file));
        // 3 + 46 + 1 = 50 characters.
        const QString id = s("ID-") + QString(46, QLatin1Char('x')) + s("Z"); // 50 characters
        QCOMPARE(id.size(), 50);
        Table t(*m_db, file);
        t.insert();
        t.setText(field, id);
        t.post();
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT %1 FROM %2").arg(quoteIdentifier(field), t.sqlName()))
                     .toString(),
                 id);
        Table again(*m_db, file);
        QVERIFY(again.locate(field, {id}));
        QCOMPARE(again.asText(field), id);
    }

    // A detail opened on one animal of a large activity table reads through the indexes: the work
    // done must not grow with the table. Counted in SQLite VM steps, which do not vary with load.
    void rangeOnLargeTableUsesIndexes() {
        const int animals = 400, perAnimal = 200; // 80,000 rows
        if (tovan::test::onServer()) {
            rangeOnLargeTableUsesIndexesOnServer(animals, perAnimal);
            return;
        }
        // One transaction around the 80,000 appends avoids a commit per row.
        m_db->exec(s("BEGIN"));
        {
            // Scoped so the cursor is gone before COMMIT.
            Table t(*m_db, s("Activity.db"));
            for (int a = 0; a < animals; ++a)
                for (int r = 0; r < perAnimal; ++r)
                    t.appendRecord({QStringLiteral("ANIMAL%1").arg(a, 4, 10, QLatin1Char('0')),
                                    QDate(2000, 1, 1).addDays(r), s("Feeding"), QVariant(), s("Mouse"),
                                    s("FT"), false, false, false, false, 1,
                                    QStringLiteral("%1").arg(perAnimal - r, 5)});
        }
        m_db->exec(s("COMMIT"));

        long steps = 0;
        // The handler runs every 100 VM instructions and returns 0 so the query continues; steps
        // therefore counts hundreds.
        sqlite3_progress_handler(
            m_db->handle(), 100, [](void* n) { return ++*static_cast<long*>(n), 0; }, &steps);
        // Resets the count and reads each row's Stamp and Date, so the whole range is fetched.
        auto readAnimal = [&](const QString& id, bool ignoreCase) {
            steps = 0;
            Table detail(*m_db, s("Activity.db"));
            detail.setRange({s("Id")}, {id}, ignoreCase);
            QStringList stamps;
            for (detail.first(); !detail.eof(); detail.next())
                stamps << detail.asText(s("Stamp")) + detail.asText(s("Date"));
            return stamps.size();
        };
        QCOMPARE(readAnimal(s("ANIMAL0123"), false), perAnimal);
        const long exactSteps = steps;
        QCOMPARE(readAnimal(s("animal0123"), true), perAnimal);
        const long noCaseSteps = steps;

        steps = 0;
        // Every row matches Notes IS NULL, so this count costs one full table scan, the baseline
        // for the checks below.
        QCOMPARE(count("SELECT count(*) FROM activity WHERE Notes IS NULL"),
                 animals * perAnimal); // one full scan
        const long scanSteps = steps;
        // Removes the handler so later statements are not counted.
        sqlite3_progress_handler(m_db->handle(), 0, nullptr, nullptr);

        const QString report = QStringLiteral("steps x100: exact %1, nocase %2, one table scan %3")
                                   .arg(exactSteps)
                                   .arg(noCaseSteps)
                                   .arg(scanSteps);
        qInfo("%s", qPrintable(report));
        // Each range read must cost under a fifth of one full scan; a scan-based range would cost
        // at least that much.
        QVERIFY2(exactSteps * 5 < scanSteps, qPrintable(report));
        QVERIFY2(noCaseSteps * 5 < scanSteps, qPrintable(report));
    }
};

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(TableTest)
#include "TableTest.moc"
