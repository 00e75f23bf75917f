/*
 * Tests the animal transfer round trip between two separate installations. A seller exports one
 * animal into a .thd zip that holds four database files, and a buyer imports that file. Keeper
 * builds each installation, fillSeller seeds the seller's tables, and exportFrom drives an export
 * with a scripted Yes. The import cases check what is copied, what is cleared (sale state, user
 * fields, scan code) and that hand-built archives leave every buyer table and the code counter
 * untouched. These archives have bad entry names, unreadable or wrong tables, or clashing or
 * malformed ids. Answers must be scripted on the prompter before the call that asks for them.
 */
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "archive/ZipArchive.h"
#include "store/Database.h"
#include "transfer/AnimalTransfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tovan;

namespace {

// One keeper's installation, made up of its own test folders and ini file, a started session, and
// a prompter whose answers the test scripts.
struct Keeper {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;

    // The prompter is cleared after the session starts, so texts() and shown() hold only what the
    // transfer asked or showed. exportCarriesTheAnimalsClutches relies on this when it reads
    // texts().first().
    Keeper() {
        folders.writeHhIni();
        session = app::Session::start(folders.options(), prompter);
        prompter.clear();
    }
    store::Database& db() { return session->db(); }
    // A fresh AnimalTransfer for each call, bound to this keeper's session and prompter.
    transfer::AnimalTransfer transfer() { return transfer::AnimalTransfer(*session, prompter); }
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {}) { return db().rows(sql, params); }
};

// A seller with a sold female that laid two clutches, the male that sired one of them and an
// unsexed animal; the other animals' records must stay behind.
void fillSeller(store::Database& db) {
    // X9 is the unrelated animal whose rows must never travel. F1 is sold and inactive, with a
    // cost and a market price, so the import can show that these are cleared.
    db.exec("INSERT INTO master (Id, Name, Species, CommonName, Morph, Sex, DOB, DateIn, Cost, Sold, Dead, Inactive, "
            "Market, Notes, SireID) VALUES "
            "('F1', 'Bella', 'Python regius', 'Ball Python', '50% Het', 'F', '2020-05-01', '2020-08-01', 150, 1, 0, 1, "
            "300, 'calm', 'M1'), "
            "('M1', 'Max', 'Python regius', 'Ball Python', 'Normal', 'M', NULL, '2019-01-01', 80, 0, 0, 0, 90, NULL, NULL), "
            "('U1', 'Tiny', 'Python regius', 'Ball Python', '', 'U', NULL, NULL, NULL, 0, 0, 0, NULL, NULL, NULL), "
            "('X9', 'Other', 'Python regius', 'Ball Python', '', 'F', NULL, NULL, NULL, 0, 0, 0, NULL, NULL, NULL)");
    // The second half of each record. F1's sale fields, feeding interval and microchip let the
    // import show what it resets and what it keeps.
    db.exec("INSERT INTO master2 (Id, DateOut, Sold, SoldPrice, AskingPrice, FeedingInterval, Inactive, MicroChipID) "
            "VALUES ('F1', '2026-01-02', 1, 400, 450, 7, 1, 'CHIP-1'), ('M1', NULL, 0, NULL, 120, NULL, 0, NULL), "
            "('U1', NULL, 0, NULL, NULL, NULL, 0, NULL), ('X9', NULL, 0, NULL, NULL, NULL, 0, NULL)");
    // Three feedings for F1 in three months, stamped s0 to s2. User1 and Scented are set so the
    // import can be shown to drop them.
    for (int i = 0; i < 3; ++i)
        db.exec("INSERT INTO activity (Id, Date, Activity, Stamp, User1, Scented) VALUES ('F1', ?, 'Feed', ?, 'u', 1)",
                {QString("2025-0%1-01").arg(i + 1), QString("s%1").arg(i)});
    db.exec("INSERT INTO activity (Id, Date, Activity, Stamp) VALUES ('M1', '2025-01-01', 'Shed', 'm0'), "
            "('X9', '2025-01-01', 'Feed', 'x0')");
    // C-1 links F1 and M1, C-2 only F1, C-3 only M1, and C-4 neither. As a result F1 selects C-1
    // and C-2, M1 selects C-1 and C-3, and no animal selects C-4.
    db.exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID, Date, N_eggslaidtotal, malemorph, barcode) VALUES "
            "('F1', 'M1', 'C-1', '2024-04-01', 6, 'Normal', '00001'), ('F1', 'M7', 'C-2', '2025-04-01', 4, NULL, NULL), "
            "('X9', 'M1', 'C-3', '2025-05-01', 5, NULL, NULL), ('X9', 'M7', 'C-4', '2025-06-01', 3, NULL, NULL)");
}

// Scripts the Yes for the export's confirmation. Returns the archive path, or an empty string when
// the export produced nothing, so callers test isEmpty().
QString exportFrom(Keeper& seller, const QString& id) {
    seller.prompter.answerYes();
    const auto archive = seller.transfer().exportAnimal(id);
    return archive.value_or(QString());
}

// The buyer's clutch ids sorted by id, for comparison with the expected lists.
QStringList clutchIds(Keeper& k) {
    QStringList out;
    for (const QVariantList& r : k.rows("SELECT ClutchID FROM clutch ORDER BY ClutchID"))
        out << r.at(0).toString();
    return out;
}

} // namespace

// Each slot sets up a seller and a buyer from scratch, so no state carries over between cases.
class AnimalTransferTest : public QObject {
    Q_OBJECT

private slots:
    void exportCarriesTheAnimalsClutches_data();
    void exportCarriesTheAnimalsClutches();
    void soldFemaleArrivesUnsoldWithHistoryAndNewCode();
    void workingFolderIsEmptiedAndDeclineStops();
    void hostileFilesAddNothing_data();
    void hostileFilesAddNothing();
    void existingIdIsRefused();
    void idsOfCraftedFilesFollowTheRules_data();
    void idsOfCraftedFilesFollowTheRules();
    void onlyTheImportedAnimalsRowsAreTaken();
};

// The rows cover a female, found through FemaleID, and a male, found through MaleID. U1 is in no
// clutch, so its list is empty.
void AnimalTransferTest::exportCarriesTheAnimalsClutches_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("clutches");
    QTest::newRow("female: as mother") << "F1" << QStringList{"C-1", "C-2"};
    QTest::newRow("male: as sire") << "M1" << QStringList{"C-1", "C-3"};
    QTest::newRow("unsexed: none") << "U1" << QStringList{};
}

void AnimalTransferTest::exportCarriesTheAnimalsClutches() {
    QFETCH(QString, id);
    QFETCH(QStringList, clutches);
    Keeper seller, buyer;
    fillSeller(seller.db());
    const QString archive = exportFrom(seller, id);
    QVERIFY(!archive.isEmpty());
    // The first prompt must name the animal and its name as read from the seller's table, e.g.
    // "Tovan database for the animal F1 (Bella) will be created."
    QCOMPARE(seller.prompter.texts().first(),
             "Tovan database for the animal " + id + " (" +
                 seller.rows("SELECT Name FROM master WHERE Id = ?", {id}).first().first().toString() +
                 ") will be created.");
    QStringList entries;
    // The entries are listed with a size bound of 1 GiB. The archive must hold exactly these four
    // file names, in this order and letter case.
    for (const auto& e : archive::ZipArchive::checkedEntries(archive, qint64(1) << 30))
        entries << e.name;
    QCOMPARE(entries, (QStringList{"Master.db", "Master2.db", "Activity.db", "Clutch.DB"}));

    // importAnimal returns the id it brought in. The "none" fallback makes a failed import show up
    // in the comparison.
    buyer.prompter.answerYes();
    QCOMPARE(buyer.transfer().importAnimal(archive).value_or("none"), id);
    QCOMPARE(clutchIds(buyer), clutches);
    // No activity of another animal, such as M1's shed or X9's feed, may come along, and master
    // must hold only the one record.
    QCOMPARE(buyer.rows("SELECT count(*) FROM activity WHERE Id <> ?", {id}).first().first().toInt(), 0);
    QCOMPARE(buyer.rows("SELECT count(*) FROM master").first().first().toInt(), 1);
    // An animal without activity records arrives with both halves of its record.
    QCOMPARE(buyer.rows("SELECT count(*) FROM master2 WHERE Id = ?", {id}).first().first().toInt(), 1);
}

void AnimalTransferTest::soldFemaleArrivesUnsoldWithHistoryAndNewCode() {
    Keeper seller, buyer;
    fillSeller(seller.db());
    // The buyer's counter is set beforehand so the code given to the imported animal is known.
    buyer.db().exec("UPDATE usersetup SET nextcode = '000000041'");
    const QString archive = exportFrom(seller, "F1");
    QVERIFY(!archive.isEmpty());
    QVERIFY(seller.prompter.saw("This process may take several minutes.  Please be patient."));
    QVERIFY(seller.prompter.saw("Export process complete. thd file will now be created."));

    // Without a path, the import first asks for the file. The first scripted answer is the picked
    // path, and the Yes then confirms the import.
    buyer.prompter.answer(archive); // the file picked
    buyer.prompter.answerYes();
    QCOMPARE(buyer.transfer().importAnimal().value_or("none"), "F1");
    // The whole sequence of prompts in order: the file request, the dialog's Open, the source path
    // in native form, the confirmation and the closing message.
    QCOMPARE(buyer.prompter.texts(),
             (QStringList{"Please select the file to import into the Tovan database system.  This should be a .THD "
                          "file that the seller provided you with.",
                          "Open", "Data will be extracted from " + QDir::toNativeSeparators(archive),
                          "Are you sure you want to import from this file?", "Import process complete."}));

    // Identity fields travel with the animal. DateIn, Cost, Sold and Market arrive empty, and
    // Inactive arrives as 0 even though the seller had 1.
    QCOMPARE(buyer.rows("SELECT Id, Name, Morph, Sex, DOB, Notes, SireID, DateIn, Cost, Sold, Inactive, Market "
                        "FROM master"),
             (QList<QVariantList>{{"F1", "Bella", "50% Het", "F", "2020-05-01", "calm", "M1", QVariant(), QVariant(),
                                   QVariant(), 0, QVariant()}}));
    // The sale state in master2 is cleared. The feeding interval of 7 and the microchip are kept.
    QCOMPARE(buyer.rows("SELECT DateOut, Sold, SoldPrice, AskingPrice, Inactive, FeedingInterval, MicroChipID "
                        "FROM master2"),
             (QList<QVariantList>{{QVariant(), 0, QVariant(), QVariant(), 0, 7, "CHIP-1"}}));
    // Activity rows keep their stamps and dates but lose User1 and Scented.
    QCOMPARE(buyer.rows("SELECT Stamp, Date, User1, Scented FROM activity ORDER BY Stamp"),
             (QList<QVariantList>{{"s0", "2025-01-01", QVariant(), QVariant()},
                                  {"s1", "2025-02-01", QVariant(), QVariant()},
                                  {"s2", "2025-03-01", QVariant(), QVariant()}}));
    // Clutches keep their egg counts but lose malemorph and barcode.
    QCOMPARE(buyer.rows("SELECT ClutchID, N_eggslaidtotal, malemorph, barcode FROM clutch ORDER BY ClutchID"),
             (QList<QVariantList>{{"C-1", 6, QVariant(), QVariant()}, {"C-2", 4, QVariant(), QVariant()}}));
    // The seller's scan code stays behind; the buyer's counter gives a new one.
    QCOMPARE(buyer.rows("SELECT Code, Id FROM mastercodes"), (QList<QVariantList>{{"000000041", "F1"}}));
}

void AnimalTransferTest::workingFolderIsEmptiedAndDeclineStops() {
    Keeper seller;
    fillSeller(seller.db());
    // A file left in the export folder from earlier, followed by two exports in a row.
    QDir().mkpath(seller.folders.data() + "export");
    QFile leftover(seller.folders.data() + "export/leftover.txt");
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    QVERIFY(!exportFrom(seller, "M1").isEmpty());
    QVERIFY(!exportFrom(seller, "F1").isEmpty());
    // Only the last export's files remain, and its Master.db holds F1 alone. So each export
    // empties the folder first, and the leftover file is gone.
    QCOMPARE(QDir(seller.folders.data() + "export").entryList(QDir::Files, QDir::Name),
             (QStringList{"Activity.db", "Clutch.DB", "Master.db", "Master2.db", "exportanimal.thd"}));
    auto master = store::Database::open(seller.folders.data() + "export/Master.db");
    QCOMPARE(master->rows("SELECT Id FROM master"), QList<QVariantList>{{"F1"}});

    // Declining the confirmation returns nothing and leaves the previous export's files in place.
    seller.prompter.answerNo();
    QVERIFY(!seller.transfer().exportAnimal("U1"));
    QVERIFY(QFile::exists(seller.folders.data() + "export/Master.db"));

    // The copy goes where the keeper says.
    const QString copy = seller.folders.root() + "for-buyer.thd";
    // offerCopy asks where to save, and the scripted answer is the destination path.
    seller.prompter.answer(copy);
    QVERIFY(seller.transfer().offerCopy(seller.folders.data() + "export/exportanimal.thd"));
    QVERIFY(QFile::exists(copy));
}

// Each row builds an archive from the seller's good export with one change. A name starting with a
// minus drops that entry. Any other name replaces the good entry of the same name, or joins the
// good entries.
void AnimalTransferTest::hostileFilesAddNothing_data() {
    QTest::addColumn<QString>("badEntry");  // replaces or joins the good entries
    QTest::addColumn<QByteArray>("content"); // empty: a copy of Master.db
    QTest::addColumn<QString>("why");
    QTest::newRow("parent folder") << "../Master.db" << QByteArray() << "not a plain file name";
    QTest::newRow("absolute path") << "/tmp/Master.db" << QByteArray() << "not a plain file name";
    // 2048 bytes of the letter q, which do not form an SQLite database.
    QTest::newRow("not SQLite") << "Master.db" << QByteArray(2048, 'q') << "Master.db in the file cannot be read";
    QTest::newRow("missing table") << "-Clutch.DB" << QByteArray() << "it lacks Clutch.DB";
    // The content "master" also means a copy of Master.db, here stored as Clutch.DB. The entry
    // opens, but it holds the wrong table.
    QTest::newRow("wrong table") << "Clutch.DB" << QByteArray("master") << "does not hold the table clutch";
    QTest::newRow("stranger entry") << "run.sh" << QByteArray("x") << "not part of an animal transfer file";
}

void AnimalTransferTest::hostileFilesAddNothing() {
    QFETCH(QString, badEntry);
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    Keeper seller, buyer;
    fillSeller(seller.db());
    QVERIFY(!exportFrom(seller, "F1").isEmpty());
    const QString exported = seller.folders.data() + "export/";

    QTemporaryDir work;
    QList<archive::ZipSource> files;
    // Copies every good entry except the one this row replaces or drops.
    for (const QString name : {"Master.db", "Master2.db", "Activity.db", "Clutch.DB"})
        if (badEntry != name && badEntry != "-" + name)
            files << archive::ZipSource{name, exported + name};
    // Unless an entry is dropped, the bad entry is added. Its bytes come from a payload file when
    // the row gives content, and from the good Master.db otherwise.
    if (!badEntry.startsWith('-')) {
        QString source = exported + "Master.db";
        if (!content.isEmpty() && content != "master") {
            source = work.filePath("payload");
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        files << archive::ZipSource{badEntry, source};
    }
    const QString archivePath = work.filePath("hostile.thd");
    archive::ZipArchive::create(archivePath, files);

    // The counter is saved so the test can prove that a refused import leaves it as it was.
    const auto codesBefore = buyer.rows("SELECT nextcode FROM usersetup");
    buyer.prompter.answerYes();
    QVERIFY(!buyer.transfer().importAnimal(archivePath));
    // The last message shown must be the warning that begins "warning: Nothing was imported." and
    // contains the row's reason.
    const QString warning = buyer.prompter.shown().last();
    QVERIFY2(warning.startsWith("warning: Nothing was imported.") && warning.contains(why), qPrintable(warning));
    for (const QString table : {"master", "master2", "activity", "clutch", "mastercodes"})
        QCOMPARE(buyer.rows("SELECT count(*) FROM " + table).first().first().toInt(), 0);
    QCOMPARE(buyer.rows("SELECT nextcode FROM usersetup"), codesBefore);
    // Neither path-like entry may have been written outside a working folder, whether into the
    // data folder or into /tmp.
    QVERIFY(!QFile::exists(buyer.folders.data() + "Master.db"));
    QVERIFY(!QFile::exists("/tmp/Master.db"));
}

// An id the buyer already has stops the import. The buyer's own F1 keeps its name, and no row of
// any other table arrives.
void AnimalTransferTest::existingIdIsRefused() {
    Keeper seller, buyer;
    fillSeller(seller.db());
    const QString archive = exportFrom(seller, "F1");
    // The buyer has an F1 of its own, named Mine, before the import.
    buyer.db().exec("INSERT INTO master (Id, Name) VALUES ('F1', 'Mine')");
    buyer.prompter.answerYes();
    QVERIFY(!buyer.transfer().importAnimal(archive));
    QVERIFY(buyer.prompter.shown().last().contains("already in this collection"));
    QCOMPARE(buyer.rows("SELECT Name FROM master"), QList<QVariantList>{{"Mine"}});
    for (const QString table : {"master2", "activity", "clutch", "mastercodes"})
        QCOMPARE(buyer.rows("SELECT count(*) FROM " + table).first().first().toInt(), 0);
}

// B1 clashes with the buyer's B1 only when letter case is ignored. The other ids hold quotes, a
// leading or trailing blank, a control character, or nothing at all.
void AnimalTransferTest::idsOfCraftedFilesFollowTheRules_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("why");
    QTest::newRow("letter-case twin") << "b1" << "already in this collection (as B1)";
    QTest::newRow("single quote") << "F'1" << "cannot be used here";
    QTest::newRow("double quote") << "F\"1" << "cannot be used here";
    QTest::newRow("blank at the end") << "F1 " << "cannot be used here";
    QTest::newRow("blank at the start") << " F1" << "cannot be used here";
    QTest::newRow("control character") << "F\t1" << "cannot be used here";
    QTest::newRow("empty") << "" << "cannot be used here";
}

void AnimalTransferTest::idsOfCraftedFilesFollowTheRules() {
    QFETCH(QString, id);
    QFETCH(QString, why);
    Keeper seller, buyer;
    fillSeller(seller.db());
    QVERIFY(!exportFrom(seller, "F1").isEmpty());
    const QString exported = seller.folders.data() + "export/";
    // The same id is written into the three files that carry an Id column. Clutch.DB is left as
    // exported.
    for (const auto& [entry, table] : {std::pair{QString("Master.db"), QString("master")},
                                       std::pair{QString("Master2.db"), QString("master2")},
                                       std::pair{QString("Activity.db"), QString("activity")}}) {
        auto file = store::Database::open(exported + entry);
        file->exec("UPDATE " + table + " SET Id = ?", {id});
    }
    QTemporaryDir work;
    QList<archive::ZipSource> files;
    for (const QString name : {"Master.db", "Master2.db", "Activity.db", "Clutch.DB"})
        files << archive::ZipSource{name, exported + name};
    const QString archivePath = work.filePath("crafted.thd");
    archive::ZipArchive::create(archivePath, files);

    // The buyer's existing B1 is what the letter-case twin must collide with.
    buyer.db().exec("INSERT INTO master (Id, Name) VALUES ('B1', 'Mine')");
    buyer.prompter.answerYes();
    QVERIFY(!buyer.transfer().importAnimal(archivePath));
    const QString warning = buyer.prompter.shown().last();
    QVERIFY2(warning.startsWith("warning: Nothing was imported.") && warning.contains(why), qPrintable(warning));
    QCOMPARE(buyer.rows("SELECT Id FROM master"), QList<QVariantList>{{"B1"}});
    for (const QString table : {"master2", "activity", "clutch", "mastercodes"})
        QCOMPARE(buyer.rows("SELECT count(*) FROM " + table).first().first().toInt(), 0);
}

// A crafted archive also carries rows for B1, an animal the buyer owns. The import must take only
// F1's rows and leave B1's records as they were.
void AnimalTransferTest::onlyTheImportedAnimalsRowsAreTaken() {
    Keeper seller, buyer;
    fillSeller(seller.db());
    QVERIFY(!exportFrom(seller, "F1").isEmpty());
    const QString exported = seller.folders.data() + "export/";
    {
        // Rows for an animal the buyer already has, and a second record, slipped into the file.
        auto activity = store::Database::open(exported + "Activity.db");
        // Many forged activity rows for B1, each with its own stamp.
        for (int i = 0; i < 233; ++i)
            activity->exec("INSERT INTO activity (Id, Date, Activity, Stamp) VALUES ('B1', '2025-01-01', 'Feed', ?)",
                           {QString("b%1").arg(i)});
        auto master2 = store::Database::open(exported + "Master2.db");
        master2->exec("INSERT INTO master2 (Id, MicroChipID) VALUES ('B1', 'FORGED')");
        // F1's rowid gets 10 added, which moves it after the forged B1 row inserted just before.
        // The importer therefore cannot rely on F1's row coming first.
        master2->exec("UPDATE master2 SET rowid = rowid + 10 WHERE Id = 'F1'");
        auto clutch = store::Database::open(exported + "Clutch.DB");
        clutch->exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID) VALUES ('B1', 'M9', 'C-9')");
    }
    QTemporaryDir work;
    QList<archive::ZipSource> files;
    for (const QString name : {"Master.db", "Master2.db", "Activity.db", "Clutch.DB"})
        files << archive::ZipSource{name, exported + name};
    const QString archivePath = work.filePath("crafted.thd");
    archive::ZipArchive::create(archivePath, files);

    buyer.db().exec("INSERT INTO master (Id, Name) VALUES ('B1', 'Mine')");
    buyer.db().exec("INSERT INTO master2 (Id, MicroChipID) VALUES ('B1', 'REAL')");
    buyer.prompter.answerYes();
    // The import still succeeds for F1 despite the forged rows.
    QCOMPARE(buyer.transfer().importAnimal(archivePath).value_or(QString()), QString("F1"));
    // None of the forged activity arrives, and F1 keeps exactly its three feedings.
    QCOMPARE(buyer.rows("SELECT count(*) FROM activity WHERE Id = 'B1'"), QList<QVariantList>{{0}});
    QCOMPARE(buyer.rows("SELECT count(*) FROM activity WHERE Id = 'F1'"), QList<QVariantList>{{3}});
    // The buyer's own B1 microchip stays REAL, and F1's row arrives intact.
    QCOMPARE(buyer.rows("SELECT Id, MicroChipID FROM master2 ORDER BY Id"),
             (QList<QVariantList>{{"B1", "REAL"}, {"F1", "CHIP-1"}}));
    QCOMPARE(clutchIds(buyer), (QStringList{"C-1", "C-2"}));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(AnimalTransferTest)
#include "AnimalTransferTest.moc"
