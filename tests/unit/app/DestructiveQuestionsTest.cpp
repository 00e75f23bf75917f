// Every question whose Yes (OK) destroys or replaces keepers' data: Enter answers No, and No keeps
// the data as it was. The questions that already defaulted to No (deleting an animal, a photo, an
// activity with its clutch, a food item, an activity kind) are checked with their commands.
#include "../records/AnimalRowsFixture.h"
#include "backup/BackupCommands.h"
#include "breeding/ClutchRecords.h"
#include "ids/ScanCodes.h"
#include "racks/RackStore.h"
#include "records/AnimalRecord.h"
#include "records/SpeciesLists.h"

#include <QFile>
#include <functional>

using namespace tovan;
using test::AnimalRowsFixture;

namespace {

struct Case {
    const char* name;
    QString question;
    // Runs the command; the prompter holds a No for its question.
    std::function<void(AnimalRowsFixture&)> run;
    // What the No must keep.
    std::function<QList<QVariantList>(AnimalRowsFixture&)> kept;
};

QString backupFile(AnimalRowsFixture& f) { return f.folders.root() + "THD47_20240101_1200.thd"; }

std::function<QList<QVariantList>(AnimalRowsFixture&)> rowsOf(const QString& sql) {
    return [sql](AnimalRowsFixture& f) { return f.rows(sql); };
}

QList<Case> cases() {
    const QString rename = records::SpeciesLists::renameQuestion("Corn Snake", "Elaphe guttata", "Red Rat Snake",
                                                                 "Elaphe guttata");
    return {
        {"restore from a backup", "Are you sure you want to restore from this backup?",
         [](AnimalRowsFixture& f) { backup::BackupCommands(*f.session, f.prompter).restore(backupFile(f)); },
         [](AnimalRowsFixture& f) { return f.snapshot(); }},
        {"delete a backup", "Are you sure you want to permanently delete this backup?",
         [](AnimalRowsFixture& f) { backup::BackupCommands(*f.session, f.prompter).deleteArchive(backupFile(f)); },
         [](AnimalRowsFixture& f) { return QList<QVariantList>{{QFile::exists(backupFile(f))}}; }},
        {"delete a clutch record", breeding::ClutchRecords::deleteQuestion("T", "C1"),
         [](AnimalRowsFixture& f) { breeding::ClutchRecords(f.db()).removeAsked(f.prompter, "T", "C1"); },
         rowsOf("SELECT FemaleID, ClutchID FROM clutch")},
        {"clear a rack", racks::RackStore::clearQuestion("R1"),
         [](AnimalRowsFixture& f) { racks::RackStore(f.db()).clear("R1", f.prompter); },
         rowsOf("SELECT Rackid, Tubid, Animalid FROM tubs ORDER BY rowid")},
        {"delete a rack", racks::RackStore::deleteQuestion("R1"),
         [](AnimalRowsFixture& f) { racks::RackStore(f.db()).remove("R1", f.prompter); },
         rowsOf("SELECT r.Rackid, t.Tubid, t.Animalid FROM rack r JOIN tubs t ON t.Rackid = r.Rackid")},
        {"new scan codes for every animal", ids::ScanCodes::recodeAnimalsQuestion(),
         [](AnimalRowsFixture& f) { ids::ScanCodes(f.db()).recodeAllAnimals(f.prompter); },
         rowsOf("SELECT Code, Id FROM mastercodes ORDER BY rowid")},
        {"new scan codes for every rack", ids::ScanCodes::recodeRacksQuestion(),
         [](AnimalRowsFixture& f) { ids::ScanCodes(f.db()).recodeAllRacks(f.prompter); },
         rowsOf("SELECT Rackid, code FROM rack")},
        {"a sold animal leaves its tub", "Would you like to remove this animal from the rack location?",
         [](AnimalRowsFixture& f) {
             records::AnimalRecord r(*f.session, f.prompter);
             QVERIFY(r.locate("T"));
             r.setText("SoldPrice", "150");
             r.save();
         },
         rowsOf("SELECT m.rackid, m.tubid, t.Rackid, t.Tubid FROM master m LEFT JOIN tubs t ON t.Animalid = m.Id "
                "WHERE m.Id = 'T'")},
        {"renamed species rewrites the animals", rename,
         [](AnimalRowsFixture& f) {
             records::SpeciesLists lists(f.db());
             const records::SpeciesLists::Species corn = lists.withCommonName("Corn Snake").value(0);
             records::SpeciesLists::Species edited = corn;
             edited.commonName = "Red Rat Snake";
             lists.update(corn, edited, f.prompter);
         },
         rowsOf("SELECT Id, CommonName, Species FROM master ORDER BY rowid")},
    };
}

} // namespace

class DestructiveQuestionsTest : public QObject {
    Q_OBJECT

private slots:
    void enterAnswersNoAndNoKeepsTheData_data();
    void enterAnswersNoAndNoKeepsTheData();
};

void DestructiveQuestionsTest::enterAnswersNoAndNoKeepsTheData_data() {
    QTest::addColumn<int>("at");
    const QList<Case> all = cases();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].name) << i;
}

void DestructiveQuestionsTest::enterAnswersNoAndNoKeepsTheData() {
    QFETCH(int, at);
    const Case c = cases().at(at);
    AnimalRowsFixture f;
    f.exec("INSERT INTO rack (Rackid, code) VALUES ('R1', '00001')");
    f.exec("UPDATE master SET rackid = 'R1', tubid = 2, CommonName = 'Corn Snake', Species = 'Elaphe guttata' "
           "WHERE Id = 'T'");
    f.exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID) VALUES ('T', 'A', 'C1')");
    f.exec("DELETE FROM species");
    f.exec("INSERT INTO species (CommonName, Species) VALUES ('Corn Snake', 'Elaphe guttata')");
    QFile archive(backupFile(f));
    QVERIFY(archive.open(QIODevice::WriteOnly));
    archive.close();
    const QList<QVariantList> before = c.kept(f);
    QVERIFY(!before.isEmpty());

    f.prompter.answerNo();
    c.run(f);
    QCOMPARE(f.prompter.pending(), 0);
    QVERIFY2(f.prompter.saw(c.question), qPrintable(f.prompter.texts().join(" | ")));
    QCOMPARE(f.prompter.defaultOf(c.question), app::Prompter::Default::No);
    QCOMPARE(c.kept(f), before);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(DestructiveQuestionsTest)
#include "DestructiveQuestionsTest.moc"
