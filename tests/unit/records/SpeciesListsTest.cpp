/*
 * Tests SpeciesLists against a live session database. The cases cover searching species by the
 * start of the common name, adding and removing morphs whose codes come from the shared counter in
 * usersetup, and editing species rows, including the rename question and how a rename spreads to
 * master and morph rows. Each test builds a fresh Fixture, which starts a session and empties
 * species, morph and master, so only the rows a case inserts exist. Questions and refusals are
 * checked through the texts the ScriptedPrompter records. Errors raised in the store arrive as
 * StoreError, and the tables must then be left as they were.
 */
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "records/SpeciesLists.h"
#include "store/StoreError.h"

#include <QTest>

using namespace tovan;
using records::SpeciesLists;

namespace {

struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    Fixture() {
        folders.writeHhIni();
        session = app::Session::start(folders.options(), prompter);
        // The starter lists would hide what each case sets up.
        db().exec("DELETE FROM species");
        db().exec("DELETE FROM morph");
        db().exec("DELETE FROM master");
        // Clears anything shown during session start, so texts() holds only what a case triggers.
        prompter.clear();
    }
    store::Database& db() { return session->db(); }
    QVariant one(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params); }
    // Returns the new rowid, which cases later pass to row() and remove(). IncubationDays is fixed
    // at 60, which renameCascade checks survives the rename.
    qint64 addSpecies(const QString& common, const QString& species) {
        db().exec("INSERT INTO species (CommonName, Species, IncubationDays) VALUES (?, ?, 60)", {common, species});
        return db().lastInsertRowId();
    }
    void addAnimal(const QString& id, const QString& common, const QString& species) {
        db().exec("INSERT INTO master (Id, CommonName, Species) VALUES (?, ?, ?)", {id, common, species});
    }
    // The column name is pasted into the SQL, so only fixed column names are passed. Ordering by
    // Id keeps A1 to A4 in the positions the expected lists use.
    QStringList animals(const QString& column) {
        QStringList out;
        for (const QVariantList& r : db().rows("SELECT " + column + " FROM master ORDER BY Id"))
            out << r.first().toString();
        return out;
    }
};

// Reduces search results to their common names in the order search returned them.
QStringList names(const QList<SpeciesLists::Species>& rows) {
    QStringList out;
    for (const auto& s : rows)
        out << s.commonName;
    return out;
}

} // namespace

class SpeciesListsTest : public QObject {
    Q_OBJECT

private slots:
    void searchByCommonNameStart_data();
    void searchByCommonNameStart();
    void morphAddTakesTheSharedSeries_data();
    void morphAddTakesTheSharedSeries();
    void morphAddRefusedKeepsTheCounter();
    void morphDeleteRemovesOneRowOfThatCommonName();
    void renameCascade_data();
    void renameCascade();
    void editWithoutRenameAsksNothing();
    void countersMovedMeanwhileStay();
    void badNumbersAreRefused();
    void speciesDeleteLeavesMorphs();
};

void SpeciesListsTest::searchByCommonNameStart_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    // Matching ignores case but anchors at the start of the common name.
    QTest::newRow("co, any case") << "co" << QStringList{"Common Boa", "Corn Snake"};
    QTest::newRow("upper case typed") << "CORN" << QStringList{"Corn Snake"};
    QTest::newRow("empty shows all") << "" << QStringList{"Common Boa", "Corn Snake", "Milk Snake", "snake%eater"};
    QTest::newRow("inside the name is no match") << "Boa" << QStringList{};
    // "%" is taken as a plain character: it matches nothing on its own, and "snake%" matches only
    // "snake%eater".
    QTest::newRow("wildcard characters are plain") << "%" << QStringList{};
    QTest::newRow("wildcard inside the name") << "snake%" << QStringList{"snake%eater"};
}

void SpeciesListsTest::searchByCommonNameStart() {
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    Fixture f;
    for (const char* name : {"Milk Snake", "Corn Snake", "snake%eater", "Common Boa"})
        f.addSpecies(name, "x");
    QCOMPARE(names(SpeciesLists(f.db()).search(typed)), shown);
}

// The counter is stored as text. "12" yields code "00012", padded to five digits, and leaves "13".
// An empty or NULL counter starts at 1, yielding "00001" and leaving "2".
void SpeciesListsTest::morphAddTakesTheSharedSeries_data() {
    QTest::addColumn<QVariant>("counter");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("after");
    QTest::newRow("12") << QVariant("12") << "00012" << "13";
    QTest::newRow("empty") << QVariant("") << "00001" << "2";
    QTest::newRow("null") << QVariant() << "00001" << "2";
}

void SpeciesListsTest::morphAddTakesTheSharedSeries() {
    QFETCH(QVariant, counter);
    QFETCH(QString, code);
    QFETCH(QString, after);
    Fixture f;
    f.db().exec("UPDATE usersetup SET nextmorphcode = ?", {counter});
    SpeciesLists lists(f.db());
    QCOMPARE(lists.addMorph("Corn Snake", "Amel").value_or("none"), code);
    QCOMPARE(f.one("SELECT nextmorphcode FROM usersetup").toString(), after);
    QCOMPARE(f.one("SELECT Code FROM morph WHERE CommonName = 'Corn Snake' AND Morph = 'Amel'").toString(), code);

    // An empty name adds nothing and leaves the counter alone.
    QVERIFY(!lists.addMorph("Corn Snake", ""));
    // The refused empty name leaves only the one Amel row from above.
    QCOMPARE(f.one("SELECT count(*) FROM morph").toInt(), 1);
    QCOMPARE(f.one("SELECT nextmorphcode FROM usersetup").toString(), after);
}

// A 51-character morph name makes the insert throw StoreError. The counter stays at "40" and no
// row is added, so taking the code and inserting the row succeed or fail together.
void SpeciesListsTest::morphAddRefusedKeepsTheCounter() {
    Fixture f;
    f.db().exec("UPDATE usersetup SET nextmorphcode = '40'");
    SpeciesLists lists(f.db());
    QVERIFY_THROWS_EXCEPTION(store::StoreError, lists.addMorph("Corn Snake", QString(51, 'x')));
    QCOMPARE(f.one("SELECT count(*) FROM morph").toInt(), 0);
    QCOMPARE(f.one("SELECT nextmorphcode FROM usersetup").toString(), QString("40"));
}

// Duplicate morph names are allowed. removeMorph deletes one matching row and returns false when
// either the morph or the common name has no match.
void SpeciesListsTest::morphDeleteRemovesOneRowOfThatCommonName() {
    Fixture f;
    SpeciesLists lists(f.db());
    lists.addMorph("Corn Snake", "Snow");
    lists.addMorph("Corn Snake", "Amel");
    lists.addMorph("Corn Snake", "Amel");
    lists.addMorph("Milk Snake", "Amel");
    // morphs() lists names sorted, with duplicates kept.
    QCOMPARE(lists.morphs("Corn Snake"), QStringList({"Amel", "Amel", "Snow"}));

    QVERIFY(lists.removeMorph("Corn Snake", "Amel"));
    QCOMPARE(lists.morphs("Corn Snake"), QStringList({"Amel", "Snow"}));
    QCOMPARE(lists.morphs("Milk Snake"), QStringList({"Amel"}));
    QVERIFY(!lists.removeMorph("Corn Snake", "Anery"));
    QVERIFY(!lists.removeMorph("Ball Python", "Amel"));
    QCOMPARE(f.one("SELECT count(*) FROM morph").toInt(), 3);
}

// The lists give CommonName and Species of A1 to A4 after the rename. Yes rewrites old common
// names and old species independently: A1 gets only the new common name, A2 both values, A3 only
// the new species, and A4 is untouched. No leaves master as it was.
void SpeciesListsTest::renameCascade_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("common");
    QTest::addColumn<QStringList>("species");
    // A3's common name differs but its species equals the old one: Yes renames its species too.
    QTest::newRow("Yes") << true << QStringList{"Red Rat Snake", "Red Rat Snake", "Rat Snake", "Milk Snake"}
                         << QStringList{"Pantherophis guttatus", "Pantherophis guttatus", "Pantherophis guttatus",
                                        "Lampropeltis triangulum"};
    QTest::newRow("No") << false << QStringList{"Corn Snake", "Corn Snake", "Rat Snake", "Milk Snake"}
                        << QStringList{"Pantherophis guttatus", "Elaphe guttata", "Elaphe guttata",
                                       "Lampropeltis triangulum"};
}

void SpeciesListsTest::renameCascade() {
    QFETCH(bool, yes);
    QFETCH(QStringList, common);
    QFETCH(QStringList, species);
    Fixture f;
    const qint64 corn = f.addSpecies("Corn Snake", "Elaphe guttata");
    f.addSpecies("Milk Snake", "Lampropeltis triangulum");
    f.addAnimal("A1", "Corn Snake", "Pantherophis guttatus");
    f.addAnimal("A2", "Corn Snake", "Elaphe guttata");
    f.addAnimal("A3", "Rat Snake", "Elaphe guttata");
    f.addAnimal("A4", "Milk Snake", "Lampropeltis triangulum");
    SpeciesLists lists(f.db());
    lists.addMorph("Corn Snake", "Amel");
    lists.addMorph("Corn Snake", "Snow");
    lists.addMorph("Milk Snake", "Albino");

    // The row as read and the edited copy are both handed to update, which compares them to see
    // what changed.
    SpeciesLists::Species edited = *lists.row(corn);
    edited.commonName = "Red Rat Snake";
    edited.species = "Pantherophis guttatus";
    f.prompter.answer(yes);
    QVERIFY(lists.update(*lists.row(corn), edited, f.prompter));
    // Exactly one question is asked, naming the old and the new pair.
    QCOMPARE(f.prompter.texts(),
             QStringList{"Update existing animal master records that match Corn Snake and Elaphe guttata to "
                         "Red Rat Snake and Pantherophis guttatus?"});
    QCOMPARE(lists.row(corn)->commonName, QString("Red Rat Snake"));
    // Fields not edited keep their stored values through the rename.
    QCOMPARE(lists.row(corn)->incubationDays, QString("60"));
    // The morphs move whatever the answer.
    QCOMPARE(lists.morphs("Red Rat Snake"), QStringList({"Amel", "Snow"}));
    QVERIFY(lists.morphs("Corn Snake").isEmpty());
    QCOMPARE(lists.morphs("Milk Snake"), QStringList({"Albino"}));
    QCOMPARE(f.animals("CommonName"), common);
    QCOMPARE(f.animals("Species"), species);
}

void SpeciesListsTest::editWithoutRenameAsksNothing() {
    Fixture f;
    const qint64 corn = f.addSpecies("Corn Snake", "Elaphe guttata");
    SpeciesLists lists(f.db());
    SpeciesLists::Species edited = *lists.row(corn);
    edited.incubationDays = "58";
    edited.clutchPrefix = "CS";
    QVERIFY(lists.update(*lists.row(corn), edited, f.prompter)); // an unexpected question fails the test
    QVERIFY(f.prompter.texts().isEmpty());
    QCOMPARE(f.one("SELECT IncubationDays FROM species").toInt(), 58);
    QCOMPARE(f.one("SELECT ClutchPrefix FROM species").toString(), QString("CS"));
}

// A clutch recorded and hatchlings generated while the species row is on screen.
void SpeciesListsTest::countersMovedMeanwhileStay() {
    Fixture f;
    const qint64 corn = f.addSpecies("Corn Snake", "Elaphe guttata");
    f.db().exec("UPDATE species SET NextClutchNo = 3, Hatchling = 10");
    SpeciesLists lists(f.db());
    const SpeciesLists::Species shown = *lists.row(corn);
    f.db().exec("UPDATE species SET NextClutchNo = 4, Hatchling = 12");
    SpeciesLists::Species edited = shown;
    edited.incubationDays = "58";
    QVERIFY(lists.update(shown, edited, f.prompter));
    QCOMPARE(f.db().rows("SELECT IncubationDays, NextClutchNo, Hatchling FROM species"),
             QList<QVariantList>({{58, 4, 12}}));
    // A number typed by the keeper is theirs.
    edited = *lists.row(corn);
    const SpeciesLists::Species read = edited;
    edited.nextClutchNo = "20";
    // Here NextClutchNo differs from the value read, so the typed 20 replaces the stored number.
    QVERIFY(lists.update(read, edited, f.prompter));
    QCOMPARE(f.one("SELECT NextClutchNo FROM species").toInt(), 20);
}

void SpeciesListsTest::badNumbersAreRefused() {
    Fixture f;
    const qint64 corn = f.addSpecies("Corn Snake", "Elaphe guttata");
    f.addAnimal("A1", "Corn Snake", "Elaphe guttata");
    SpeciesLists lists(f.db());
    lists.addMorph("Corn Snake", "Amel");

    // A bad number is refused before the question and before any table changes.
    SpeciesLists::Species edited = *lists.row(corn);
    edited.commonName = "Red Rat Snake";
    edited.hatchling = "7a";
    QVERIFY(!lists.update(*lists.row(corn), edited, f.prompter));
    // Only the number's error is shown; the rename question never comes up, and species and morphs
    // keep the old name.
    QCOMPARE(f.prompter.texts(), QStringList{"\"Next Hatchling Number\" must be a whole number or empty."});
    QCOMPARE(lists.row(corn)->commonName, QString("Corn Snake"));
    QCOMPARE(lists.morphs("Corn Snake"), QStringList({"Amel"}));

    // Too long a common name for the animal record rolls the whole rename back.
    edited.hatchling = "";
    // 76 characters is accepted for the species row but fails when written to the animal record.
    // The exception undoes the species row and the morph changes as well as master.
    edited.commonName = QString(76, 'n');
    // Yes is needed so the rename reaches master, where the length fails.
    f.prompter.answerYes();
    QVERIFY_THROWS_EXCEPTION(store::StoreError, lists.update(*lists.row(corn), edited, f.prompter));
    QCOMPARE(lists.row(corn)->commonName, QString("Corn Snake"));
    QCOMPARE(lists.morphs("Corn Snake"), QStringList({"Amel"}));
    QCOMPARE(f.animals("CommonName"), QStringList({"Corn Snake"}));

    f.prompter.clear();
    SpeciesLists::Species fresh;
    fresh.commonName = "Ball Python";
    fresh.incubationDays = "sixty";
    QVERIFY(!lists.add(fresh, f.prompter));
    QCOMPARE(f.prompter.texts(), QStringList{"\"IncubationDays\" must be a whole number or empty."});
    // Surrounding blanks are trimmed before the number is checked and stored, leaving "55". An
    // empty NextClutchNo is stored as NULL rather than as empty text.
    fresh.incubationDays = " 55 ";
    const auto added = lists.add(fresh, f.prompter);
    QVERIFY(added);
    QCOMPARE(added->incubationDays, QString("55"));
    QVERIFY(added->nextClutchNo.isEmpty());
    QVERIFY(f.one("SELECT NextClutchNo FROM species WHERE rowid = ?", {added->rowid}).isNull());
}

// remove deletes only the species row with that rowid. The morph listed under the shared common
// name stays.
void SpeciesListsTest::speciesDeleteLeavesMorphs() {
    Fixture f;
    const qint64 corn = f.addSpecies("Corn Snake", "Elaphe guttata");
    f.addSpecies("Corn Snake", "Pantherophis guttatus");
    SpeciesLists lists(f.db());
    lists.addMorph("Corn Snake", "Amel");
    lists.remove(corn);
    QCOMPARE(lists.withCommonName("Corn Snake").size(), 1);
    QCOMPARE(lists.withCommonName("Corn Snake").first().species, QString("Pantherophis guttatus"));
    QCOMPARE(lists.morphs("Corn Snake"), QStringList({"Amel"}));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(SpeciesListsTest)
#include "SpeciesListsTest.moc"
