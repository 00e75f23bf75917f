#include "CliRun.h"
#include "TestFolders.h"
#include "store/Database.h"

#include <QTest>

using namespace tovan;

namespace {

using test::runTool;

struct Folder {
    test::TestFolders f;
    Folder() {
        runTool(f, {"init"});
        auto db = open();
        for (const char* id : {"A", "T"}) {
            db->exec("INSERT INTO master (Id, Sex) VALUES (?, 'F')", {QString(id)});
            db->exec("INSERT INTO master2 (Id) VALUES (?)", {QString(id)});
        }
        db->exec("INSERT INTO activity (Id, Stamp, PairedWith) VALUES ('T', 'S1', NULL), ('A', 'S2', 'T')");
        db->exec("INSERT INTO mastercodes (Code, Id) VALUES ('000000002', 'T')");
    }
    std::unique_ptr<store::Database> open() const { return store::Database::open(f.data() + "hh.sqlite3"); }
    QList<QVariantList> all() const {
        auto db = open();
        QList<QVariantList> rows;
        for (const QString& t : db->tableNames())
            rows << db->rows("SELECT * FROM " + store::quoteIdentifier(t) + " ORDER BY rowid");
        return rows;
    }
};

} // namespace

class AnimalCommandRenameDeleteTest : public QObject {
    Q_OBJECT

private slots:
    void renameWithYes();
    void deleteWithYes();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
};

void AnimalCommandRenameDeleteTest::renameWithYes() {
    Folder d;
    const test::CliRun run = runTool(d.f, {"animal", "rename", "T", "T-NEW", "--yes"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(run.out.endsWith("ID Change is complete.\n"));
    auto db = d.open();
    QCOMPARE(db->rows("SELECT Id FROM master ORDER BY rowid"), QList<QVariantList>({{"A"}, {"T-NEW"}}));
    QCOMPARE(db->rows("SELECT Id, PairedWith FROM activity ORDER BY rowid"),
             QList<QVariantList>({{"T-NEW", QVariant()}, {"A", "T-NEW"}}));
    QCOMPARE(db->scalar("SELECT Id FROM mastercodes"), QVariant("T-NEW"));
}

void AnimalCommandRenameDeleteTest::deleteWithYes() {
    Folder d;
    const test::CliRun run = runTool(d.f, {"--yes", "animal", "delete", "T"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(run.out.endsWith("Deletion process complete.\n"));
    auto db = d.open();
    QCOMPARE(db->rows("SELECT Id FROM master"), QList<QVariantList>({{"A"}}));
    QCOMPARE(db->rows("SELECT Id FROM activity"), QList<QVariantList>({{"A"}}));
    QCOMPARE(db->scalar("SELECT count(*) FROM mastercodes"), QVariant(0));
}

void AnimalCommandRenameDeleteTest::refusalsChangeNothing_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("said"); // in the output or the errors
    QTest::newRow("rename without --yes")
        << QStringList{"animal", "rename", "T", "T2"}
        << "Editing of all records for T across the entire database will now proceed.  You will be prompted to "
           "enter a new ID for this animal. No (give --yes to answer Yes)";
    QTest::newRow("delete without --yes")
        << QStringList{"animal", "delete", "T"}
        << "This action is permanent and non-reversable.  Are you sure you want to continue?\n\n"
           "T will be deleted with its 1 activity record, 0 photos and 0 clutch records. No (give --yes to "
           "answer Yes)";
    QTest::newRow("rename to a taken ID") << QStringList{"animal", "rename", "T", "A", "--yes"}
                                          << "A is already assigned to another animal in the system.";
    QTest::newRow("rename with a quote") << QStringList{"animal", "rename", "T", "T'2", "--yes"}
                                         << "Single quotes cannot be used in animal ID.";
    QTest::newRow("rename to empty") << QStringList{"animal", "rename", "T", "", "--yes"}
                                     << "Enter the new ID for this animal.";
    QTest::newRow("rename unknown animal") << QStringList{"animal", "rename", "Q", "Q2", "--yes"}
                                           << "No animal has the ID Q.";
    QTest::newRow("delete unknown animal") << QStringList{"animal", "delete", "Q", "--yes"}
                                           << "No animal has the ID Q.";
    QTest::newRow("rename missing new ID") << QStringList{"animal", "rename", "T"}
                                           << "usage: animal rename OLD NEW [--yes]";
}

void AnimalCommandRenameDeleteTest::refusalsChangeNothing() {
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    Folder d;
    const auto before = d.all();
    const test::CliRun run = runTool(d.f, args);
    QCOMPARE(run.status, 1);
    const QString all = run.out + run.err;
    QVERIFY2(all.contains(said), qPrintable(all));
    QCOMPARE(d.all(), before);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(AnimalCommandRenameDeleteTest)
#include "AnimalCommandRenameDeleteTest.moc"
