// The activity list of one animal: key order, the breeding-only view, text forms, and rows read
// on demand in any order.
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "activity/ActivityKinds.h"
#include "activity/ActivityList.h"
#include "app/Session.h"

#include <QTest>

using namespace tovan;
using activity::ActivityList;

namespace {

// The settings file carries "usadate"; the date text later expected for 5 March 2024 is
// 03/05/2024, month first.
struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    Fixture() {
        folders.writeHhIni("usadate");
        // The session is started with the scripted prompter, so any question asked during start
        // goes there.
        session = app::Session::start(folders.options(), prompter);
    }
    store::Database& db() { return session->db(); }
    // Inserts one row directly with SQL. Date is the first eight characters of the stamp read as
    // yyyyMMdd and stored in ISO form, so "20240105 ..." gives 2024-01-05. Without more, Notes,
    // Length and Weight stay null and Regurge and FoodRefused are false; more must hold those five
    // values in the order Notes, Regurge, FoodRefused, Length, Weight.
    void add(const QVariant& id, const QString& stamp, const QString& kind, const QVariantList& more = {}) {
        QVariantList values{id, QDate::fromString(stamp.left(8), "yyyyMMdd").toString(Qt::ISODate), kind, stamp};
        values << (more.isEmpty() ? QVariantList{QVariant(), false, false, QVariant(), QVariant()} : more);
        db().exec("INSERT INTO activity (Id, Date, Activity, Stamp, Notes, Regurge, FoodRefused, Length, Weight) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  values);
    }
};

// Returns a column's index by its field name, or -1 when no column has it, so the tests do not
// depend on column positions.
int column(const QString& field) {
    for (int i = 0; i < ActivityList::columns().size(); ++i)
        if (ActivityList::columns().at(i).field == field)
            return i;
    return -1;
}

// Collects one column's text for every row now shown.
QStringList shown(ActivityList& list, const QString& field) {
    QStringList out;
    for (int r = 0; r < list.count(); ++r)
        out << list.text(r, column(field));
    return out;
}

} // namespace

class ActivityListTest : public QObject {
    Q_OBJECT

private slots:
    void columnsAndTitles();
    void oneAnimalInKeyOrder();
    void noAnimalShowsNothing();
    void breedingOnly();
    void rowsReadInAnyOrder();
    void textFormsAndDetails();
};

void ActivityListTest::columnsAndTitles() {
    QStringList titles;
    for (const ActivityList::Column& c : ActivityList::columns())
        titles << c.title;
    QCOMPARE(titles, QStringList({"Date", "Activity", "FoodType", "FoodQty", "FoodState", "PairedWith", "Male Morph",
                                  "Cost", "FoodRefused", "OverNight", "ForceFeed", "Regurge", "Scented", "Length",
                                  "Weight"}));
    // Most titles are the field names; User2 appears as "Male Morph" and TotalAssociatedCost as
    // "Cost".
    QCOMPARE(ActivityList::columns().at(column("User2")).title, QString("Male Morph"));
    QCOMPARE(ActivityList::columns().at(column("TotalAssociatedCost")).title, QString("Cost"));
    // alignment is a set of flags, so the centre flag is tested with a bitwise and.
    QVERIFY(ActivityList::columns().at(column("FoodQty")).alignment & Qt::AlignHCenter);
}

void ActivityListTest::oneAnimalInKeyOrder() {
    Fixture f;
    // Stored out of order; two records of one date follow the rest of their Stamp.
    f.add("A-1", "20240105 01/05/2024 08:00:00", "Shed");
    f.add("A-1", "20240102 01/03/2024 09:00:00", "Defecate");
    f.add("B-1", "20240101 01/01/2024 09:00:00", "Feed");
    f.add("A-1", "20240102 01/02/2024 10:00:00", "Feed");
    f.add("A-1", "20231230 12/30/2023 10:00:00", "Urate");
    f.add("A-10", "20240103 01/03/2024 10:00:00", "Feed");
    ActivityList list(f.db());
    list.show("A-1");
    QCOMPARE(shown(list, "Activity"), QStringList({"Urate", "Feed", "Defecate", "Shed"}));
    // key(3) gives the Id and Stamp of the fourth row, which is last in key order.
    QCOMPARE(list.key(3).stamp, QString("20240105 01/05/2024 08:00:00"));
    QCOMPARE(list.key(3).id, QString("A-1"));

    list.show("B-1");
    QCOMPARE(shown(list, "Activity"), QStringList({"Feed"}));
    // An animal with no records shows zero rows.
    list.show("Z-9");
    QCOMPARE(list.count(), 0);

    // Reading again picks up a record stored since.
    list.show("A-1");
    f.add("A-1", "20240201 02/01/2024 10:00:00", "Medication");
    // The count is still 4 because the list keeps what show read until reread is called.
    QCOMPARE(list.count(), 4);
    list.reread();
    QCOMPARE(shown(list, "Activity").last(), QString("Medication"));
}

void ActivityListTest::noAnimalShowsNothing() {
    Fixture f;
    // One record has a null Id and one an empty Id; show("") shows neither.
    f.add(QVariant(), "20240101 x", "Feed"); // records that lost their animal
    f.add("", "20240102 x", "Feed");
    ActivityList list(f.db());
    list.show("");
    QCOMPARE(list.count(), 0);
}

void ActivityListTest::breedingOnly() {
    Fixture f;
    // Every present kind plus the keeper's "Soak" and a lower-case "pairing", stored on
    // consecutive days so that stored order is key order.
    QStringList all = activity::ActivityKinds::present() + QStringList{"Soak", "pairing"};
    int day = 1;
    for (const QString& kind : all)
        f.add("F-1", QString("202403%1 t").arg(day++, 2, 10, QChar('0')), kind);
    ActivityList list(f.db());
    list.setBreedingOnly(true);
    list.show("F-1");
    QStringList expected;
    for (const QString& kind : all)
        if (activity::ActivityKinds::breeding().contains(kind))
            expected << kind;
    // Twelve of the stored kinds are expected to count as breeding kinds.
    QCOMPARE(expected.size(), 12);
    QCOMPARE(shown(list, "Activity"), expected); // in key order, "pairing" is not "Pairing"

    // Switching keeps the animal and reads again.
    list.setBreedingOnly(false);
    // Turning the filter off keeps the animal and reads again, so every kind shows without a new
    // show call.
    QCOMPARE(list.animalId(), QString("F-1"));
    QCOMPARE(shown(list, "Activity"), all);
    list.setBreedingOnly(true);
    list.show("F-1");
    QCOMPARE(list.count(), 12); // stays in force for the next animal or reading
}

void ActivityListTest::rowsReadInAnyOrder() {
    Fixture f;
    // 300 records, one per day from 1 January 2023. Each stamp ends with the four-digit index and
    // each kind with the three-digit index, so row r must read "Kind r"; a mixed-up row would
    // show.
    const int n = 300;
    for (int i = 0; i < n; ++i)
        f.add("P-1", QString("2023%1 %2").arg(QDate(2023, 1, 1).addDays(i).toString("MMdd")).arg(i, 4, 10, QChar('0')),
              QString("Kind %1").arg(i, 3, 10, QChar('0')));
    // A second animal's record on the first day, which must not appear among P-1's rows.
    f.add("P-2", "20230101 x", "Feed");
    ActivityList list(f.db());
    list.show("P-1");
    QCOMPARE(list.count(), n);
    // As a view asks: the last rows first, then jumps, then neighbours on both sides.
    for (int r : {299, 298, 0, 150, 149, 151, 1, 297, 75, 225, 299, 0})
        QCOMPARE(list.text(r, column("Activity")), QString("Kind %1").arg(r, 3, 10, QChar('0')));
    // Showing again starts fresh, and the keys are then checked row by row in order.
    list.show("P-1");
    for (int r = 0; r < n; ++r)
        QCOMPARE(list.key(r).stamp.right(4), QString("%1").arg(r, 4, 10, QChar('0')));
}

void ActivityListTest::textFormsAndDetails() {
    Fixture f;
    // The extra values are notes, Regurge true, FoodRefused true, Length 0.5 and Weight 42.25.
    f.add("A-1", "20240305 x", "Feed", {"took it at once", true, true, 0.5, 42.25});
    // The UPDATE has no WHERE clause; the table holds only this one row.
    f.db().exec("UPDATE activity SET FoodType = 'Mouse', FoodQty = 2, FoodState = 'FT', TotalAssociatedCost = 1.5, "
                "PairedWith = 'M-1', User2 = 'Pastel', ForceFeed = 1, OverNight = 0, Scented = 1");
    ActivityList list(f.db());
    list.show("A-1");
    QCOMPARE(list.count(), 1);
    QStringList texts;
    for (int c = 0; c < ActivityList::columns().size(); ++c)
        texts << list.text(0, c);
    // The flags read Yes and No, not the stored words.
    QCOMPARE(texts, QStringList({"03/05/2024", "Feed", "Mouse", "2", "FT", "M-1", "Pastel", "1.5", "Yes", "No",
                                 "Yes", "Yes", "Yes", "0.5", "42.25"}));
    // details returns the notes, the flags as bools, and the length and weight as text.
    const ActivityList::Details d = list.details(0);
    QCOMPARE(d.notes, QString("took it at once"));
    QVERIFY(d.regurge && d.forceFeed && d.foodRefused && d.scented && !d.overNight);
    QCOMPARE(d.length, QString("0.5"));
    QCOMPARE(d.weight, QString("42.25"));
    QVERIFY(list.style(0).windowBackground); // refused wins over regurgitated
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ActivityListTest)
#include "ActivityListTest.moc"
