#include "CliRun.h"
#include "TestFolders.h"
#include "app/TextFile.h"
#include "store/Database.h"

#include <QDate>
#include <QMap>
#include <QTest>

using namespace tovan;

namespace {

using Run = test::CliRun;
using test::runTool;

std::unique_ptr<store::Database> openDb(const test::TestFolders& f) {
    return store::Database::open(f.data() + "hh.sqlite3");
}

QList<QVariantList> rows(const test::TestFolders& f, const QString& sql) { return openDb(f)->rows(sql); }

// Everything an add could leave behind: both halves, the codes and the two counters.
QList<QVariantList> footprint(const test::TestFolders& f) {
    QList<QVariantList> all;
    for (const char* sql : {"SELECT * FROM master ORDER BY Id", "SELECT * FROM master2 ORDER BY Id",
                            "SELECT Code, Id FROM mastercodes ORDER BY Code",
                            "SELECT NextIDNumber, nextcode FROM usersetup"})
        all << QVariantList{QString::fromLatin1(sql)} << rows(f, QString::fromLatin1(sql));
    return all;
}

const QString year = QString::number(QDate::currentDate().year());

} // namespace

class AnimalCommandTest : public QObject {
    Q_OBJECT

private slots:
    void autoIdAddThenShow();
    void typedIdAdd();
    void datesInTheEntryFormat_data();
    void datesInTheEntryFormat();
    void refusalsStoreNothing_data();
    void refusalsStoreNothing();
    void listUnderEachFilter_data();
    void listUnderEachFilter();
    void badArguments_data();
    void badArguments();
};

void AnimalCommandTest::autoIdAddThenShow() {
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    openDb(f)->exec("UPDATE usersetup SET DefaultIdPrefix = 'AB', NextIDNumber = 7");
    const QString id = "AB-" + year + "-7";

    const Run add = runTool(f, {"animal", "add", "--name", "Rex", "--species", "Python regius", "--common",
                                "Ball Python", "--sex", "f", "--dob", "2023-06-14", "--morph", "Pastel",
                                "--notes", "line one\nline two"});
    QVERIFY2(add.status == 0, qPrintable(add.err));
    QCOMPARE(add.out.split('\n', Qt::SkipEmptyParts),
             QStringList({"Use the system auto-assigned ID? Yes",
                          "ID \"AB\" with year \"" + year + "\" with ID number \"7\" has been generated.",
                          "Added " + id + " with scan code 000000001."}));
    QCOMPARE(rows(f, "SELECT m.Id, m.Name, m.Sex, m.DOB, m.Sold, m.Dead, m.Inactive, s.FeedingInterval, c.Code "
                     "FROM master m JOIN master2 s ON s.Id = m.Id JOIN mastercodes c ON c.Id = m.Id"),
             QList<QVariantList>({{id, "Rex", "F", "2023-06-14", 0, 0, 0, 0, "000000001"}}));
    QCOMPARE(rows(f, "SELECT NextIDNumber, nextcode FROM usersetup"), QList<QVariantList>({{8, "2"}}));

    const Run show = runTool(f, {"animal", "show", id});
    QCOMPARE(show.status, 0);
    QCOMPARE(show.out, QString("Master.db\n"
                               "  Id: " + id + "\n"
                               "  Name: Rex\n"
                               "  Species: Python regius\n"
                               "  CommonName: Ball Python\n"
                               "  Morph: Pastel\n"
                               "  Sex: F\n"
                               "  DOB: 14/06/2023\n"
                               "  DateIn: " + QDate::currentDate().toString("dd/MM/yyyy") + "\n" // a new record's Date In is today
                               "  Notes: line one\n    line two\n"
                               "  Sold: False\n"
                               "  Dead: False\n"
                               "  Inactive: False\n"
                               "Master2.db\n"
                               "  Id: " + id + "\n"
                               "  FeedingInterval: 0\n"
                               "Code: 000000001\n"));

    // The next auto ID takes the next number and the next code.
    const Run second = runTool(f, {"animal", "add"});
    QCOMPARE(second.status, 0);
    QVERIFY(second.out.contains("Added AB-" + year + "-8 with scan code 000000002."));

    const Run unknown = runTool(f, {"animal", "show", "NOPE"});
    QCOMPARE(unknown.status, 1);
    QVERIFY(unknown.out.isEmpty());
    QVERIFY(unknown.err.contains("No animal has the ID NOPE."));
    // IDs are matched exactly.
    QCOMPARE(runTool(f, {"animal", "show", id.toLower()}).status, 1);
}

void AnimalCommandTest::typedIdAdd() {
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    const Run add = runTool(f, {"animal", "add", "--id", "KAA-1", "--name", "Kaa", "--feeding-interval", "14",
                                "--set", "MicroChipID=985112", "--set", "soldprice=150"});
    QVERIFY2(add.status == 0, qPrintable(add.err));
    QVERIFY(add.out.contains("Use the system auto-assigned ID? No"));
    QVERIFY(add.out.contains("Added KAA-1 with scan code 000000001."));
    // A sold price marks the animal sold at save, which asks the rack question; nobody can answer Yes here.
    QVERIFY(add.out.contains("Would you like to remove this animal from the rack location? No"));
    QCOMPARE(rows(f, "SELECT m.Id, m.Name, m.Sold, s.FeedingInterval, s.MicroChipID, s.SoldPrice, c.Code "
                     "FROM master m JOIN master2 s ON s.Id = m.Id JOIN mastercodes c ON c.Id = m.Id"),
             QList<QVariantList>({{"KAA-1", "Kaa", 1, 14, "985112", 150.0, "000000001"}}));
    // A typed ID uses no ID number; the code counter moves on.
    QCOMPARE(rows(f, "SELECT NextIDNumber, nextcode FROM usersetup"), QList<QVariantList>({{1, "2"}}));
}

void AnimalCommandTest::datesInTheEntryFormat_data() {
    QTest::addColumn<QString>("dateStyle"); // hh.ini line 1
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("day first") << " " << "05/03/2024" << "2024-03-05" << "05/03/2024";
    QTest::newRow("US") << "usadate" << "03/05/2024" << "2024-03-05" << "03/05/2024";
    QTest::newRow("no leading zeros") << "usadate" << "3/5/2024" << "2024-03-05" << "03/05/2024";
    QTest::newRow("ISO either way") << "usadate" << "2024-03-05" << "2024-03-05" << "03/05/2024";
}

void AnimalCommandTest::datesInTheEntryFormat() {
    QFETCH(QString, dateStyle);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    f.writeHhIni(dateStyle);
    const Run add = runTool(f, {"animal", "add", "--id", "D1", "--dob", typed, "--set", "DOD=" + typed});
    QVERIFY2(add.status == 0, qPrintable(add.err));
    QCOMPARE(rows(f, "SELECT m.DOB, m.Dead, s.DOD FROM master m JOIN master2 s ON s.Id = m.Id"),
             QList<QVariantList>({{stored, 1, stored}}));
    const Run show = runTool(f, {"animal", "show", "D1"});
    QVERIFY(show.out.contains("  DOB: " + shown + "\n"));
    QVERIFY(show.out.contains("  DOD: " + shown + "\n"));
}

void AnimalCommandTest::refusalsStoreNothing_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("single quote") << QStringList{"--id", "AB'1", "--name", "x"}
                                  << "Single quotes cannot be used in animal ID.";
    QTest::newRow("double quote") << QStringList{"--id", "AB\"1"} << "Double quotes cannot be used in animal ID.";
    QTest::newRow("duplicate") << QStringList{"--id", "OLD", "--name", "x"}
                               << "OLD is already assigned to another animal in the system.";
    QTest::newRow("duplicate in other case") << QStringList{"--id", "old"} << "old differs only in letter case from OLD";
    QTest::newRow("blank-padded ID") << QStringList{"--id", "NEW "} << "may not begin or end with a blank";
    QTest::newRow("tab in ID") << QStringList{"--id", "N\tEW"} << "control character";
    QTest::newRow("ID too long") << QStringList{"--id", QString(51, 'I')} << "at most 50 characters";
    // On the auto ID path the record is stored before its other fields are written.
    QTest::newRow("bad sex") << QStringList{"--name", "x", "--sex", "X"}
                             << "--sex: 'X' is not a sex; write M (male), F (female) or U (unsexed).";
    QTest::newRow("two sexes") << QStringList{"--sex", "MF"} << "'MF' is not a sex";
    QTest::newRow("bad date") << QStringList{"--dob", "31/31/2024"} << "--dob: Master.db.DOB: '31/31/2024' is not a valid date";
    QTest::newRow("bad date, typed ID") << QStringList{"--id", "NEW", "--set", "DOD=yesterday"}
                                        << "'yesterday' is not a valid date";
    QTest::newRow("interval not a number") << QStringList{"--feeding-interval", "weekly"} << "not a valid integer";
    QTest::newRow("negative interval") << QStringList{"--feeding-interval", "-7"} << "not a number of days";
    QTest::newRow("name too long") << QStringList{"--name", QString(51, 'n')} << "at most 50 characters";
    QTest::newRow("unknown field") << QStringList{"--set", "Colour=red"} << "no field Colour";
    QTest::newRow("derived field") << QStringList{"--set", "Sold=True"} << "Sold is set at save from SoldPrice";
    QTest::newRow("ID through --set") << QStringList{"--set", "Id=X"} << "give the ID with --id";
    QTest::newRow("field twice") << QStringList{"--name", "a", "--set", "Name=b"} << "Name is given more than once.";
    // An engine refusal after the auto ID and code were stored takes them back too.
    QTest::newRow("refused at save") << QStringList{"--name", "boom"} << "refused by the store";
}

void AnimalCommandTest::refusalsStoreNothing() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    QCOMPARE(runTool(f, {"animal", "add", "--id", "OLD", "--name", "Old one"}).status, 0);
    openDb(f)->exec("CREATE TRIGGER refuse_boom BEFORE UPDATE ON master WHEN NEW.Name = 'boom' "
                    "BEGIN SELECT RAISE(ABORT, 'refused by the store'); END");
    const QList<QVariantList> before = footprint(f);

    const Run r = runTool(f, QStringList{"animal", "add"} + args);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY2(!r.out.contains("Added"), qPrintable(r.out));
    QCOMPARE(footprint(f), before);
    QCOMPARE(runTool(f, {"check"}).status, 0);
}

void AnimalCommandTest::listUnderEachFilter_data() {
    QTest::addColumn<QStringList>("hide");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("all") << QStringList{} << QStringList{"A", "B", "C", "D"};
    QTest::newRow("sold") << QStringList{"--hide", "sold"} << QStringList{"B", "C", "D"};
    QTest::newRow("deceased") << QStringList{"--hide", "deceased"} << QStringList{"A", "C", "D"};
    QTest::newRow("inactive") << QStringList{"--hide", "inactive"} << QStringList{"A", "B", "D"};
}

void AnimalCommandTest::listUnderEachFilter() {
    QFETCH(QStringList, hide);
    QFETCH(QStringList, ids);
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    // Stored out of key order; the desktop's saved View choice (hide sold) is not the command's.
    openDb(f)->exec("INSERT INTO master (Id, Name, Species, Sex, Sold, Dead, Inactive) VALUES "
                    "('D', 'Dot', 'Morelia spilota', 'U', 0, 0, 0), ('B', 'Bo', 'Python regius', 'M', 0, 1, 0), "
                    "('A', 'Al', 'Python regius', 'F', 1, 0, 0), ('C', NULL, NULL, NULL, 0, 0, 1)");
    app::TextFile::writeLines(f.base() + "filter.ini", {"true", "false", "false", "false"});
    const QMap<QString, QString> lines{{"A", "A\tAl\tPython regius\tF"},
                                       {"B", "B\tBo\tPython regius\tM"},
                                       {"C", "C\t\t\t"},
                                       {"D", "D\tDot\tMorelia spilota\tU"}};
    QStringList expected;
    for (const QString& id : ids)
        expected << lines.value(id);

    const Run r = runTool(f, QStringList{"animal", "list"} + hide);
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts), expected);
    QCOMPARE(app::TextFile::readLines(f.base() + "filter.ini").value(), QStringList({"true", "false", "false", "false"}));
}

void AnimalCommandTest::badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no subcommand") << QStringList{"animal"} << "animal takes add, show, list, rename or delete.";
    QTest::newRow("unknown subcommand") << QStringList{"animal", "remove", "A"} << "animal takes add, show, list, rename or delete.";
    QTest::newRow("unknown add option") << QStringList{"animal", "add", "--colour", "red"}
                                        << "Unknown option of animal add: --colour";
    QTest::newRow("option without value") << QStringList{"animal", "add", "--name"} << "--name needs a value.";
    QTest::newRow("empty ID") << QStringList{"animal", "add", "--id", ""} << "--id needs an ID";
    QTest::newRow("set without =") << QStringList{"animal", "add", "--set", "Name"} << "--set takes FIELD=VALUE";
    QTest::newRow("show without ID") << QStringList{"animal", "show"} << "usage: animal show ID";
    QTest::newRow("unknown hide") << QStringList{"animal", "list", "--hide", "dead"}
                                  << "--hide takes sold, deceased or inactive.";
    QTest::newRow("hide without value") << QStringList{"animal", "list", "--hide"}
                                        << "--hide takes sold, deceased or inactive.";
    QTest::newRow("two hides") << QStringList{"animal", "list", "--hide", "sold", "--hide", "deceased"}
                               << "one at most";
}

void AnimalCommandTest::badArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    test::TestFolders f;
    QCOMPARE(runTool(f, {"init"}).status, 0);
    const QList<QVariantList> before = footprint(f);
    const Run r = runTool(f, args);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(footprint(f), before);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(AnimalCommandTest)
#include "AnimalCommandTest.moc"
