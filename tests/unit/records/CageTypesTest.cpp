// The cage and tub types: what Add takes, Remove, and when Data/cages.ini is written.
#include "records/CageTypes.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "app/TextFile.h"

#include <QFile>
#include <QTest>

using namespace tovan;
using records::CageTypes;

// Each slot builds its own folders and session, so no case sees a cages.ini written by another.
class CageTypesTest : public QObject {
    Q_OBJECT

private slots:
    void add_data();
    void add();
    void removeAndSave();
    void noFile();
};

// Each row gives the typed text, the list expected after add, and whether the prompter showed a
// warning. The add slot also expects add to return true exactly when the list grew.
void CageTypesTest::add_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("warned");

    const QStringList start = {"Tub 15qt", "Rack 6qt"};
    QTest::newRow("new type") << "Vision cage" << (start + QStringList{"Vision cage"}) << false;
    QTest::newRow("blanks dropped") << "  Vision cage " << (start + QStringList{"Vision cage"}) << false;
    // A type already on the list is appended a second time rather than refused as a duplicate.
    QTest::newRow("listed type added again") << "Tub 15qt" << (start + QStringList{"Tub 15qt"}) << false;
    QTest::newRow("empty") << "" << start << false;
    QTest::newRow("blanks only") << "   " << start << false;
    // The placeholder text counts as nothing typed, with or without surrounding blanks, and is
    // dropped silently like an empty entry.
    QTest::newRow("initial text") << "Enter Cage/Tub Type Here." << start << false;
    QTest::newRow("initial text with blanks") << " Enter Cage/Tub Type Here. " << start << false;
    // A line break is refused with a warning, unlike empty or blank input, which is dropped
    // without one.
    QTest::newRow("line break") << "Tub\n32qt" << start << true;
    // 50 characters is the longest accepted; the 51-character row below is refused with a warning.
    QTest::newRow("longest") << QString(50, 'x') << (start + QStringList{QString(50, 'x')}) << false;
    QTest::newRow("too long") << QString(51, 'x') << start << true;
}

void CageTypesTest::add() {
    QFETCH(QString, text);
    QFETCH(QStringList, after);
    QFETCH(bool, warned);
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    auto session = app::Session::start(folders.options(), prompter);
    const QStringList start = {"Tub 15qt", "Rack 6qt"};
    // The file is written before CageTypes is constructed, so the constructor reads these two
    // types. Clearing the prompter afterwards means only what add shows counts toward "warned".
    app::TextFile::writeLines(folders.data() + "cages.ini", start);
    prompter.clear();

    CageTypes types(session->files());
    QCOMPARE(types.types(), start);
    // add returns true only when the expected list is longer than the starting one, which here
    // means one type was appended.
    QCOMPARE(types.add(text, prompter), after.size() > start.size());
    QCOMPARE(types.types(), after);
    QCOMPARE(!prompter.shown().isEmpty(), warned);
    // Adding alone leaves the file for the menu as it was.
    QCOMPARE(CageTypes::read(session->files()), start);
}

void CageTypesTest::removeAndSave() {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    auto session = app::Session::start(folders.options(), prompter);
    const QString file = folders.data() + "cages.ini";
    app::TextFile::writeLines(file, {"Tub 15qt", "Rack 6qt", "Tub 15qt"});

    CageTypes types(session->files());
    // Indexes -1 and 3 fall outside the three-item list and return false without changing it.
    QVERIFY(!types.remove(-1));
    QVERIFY(!types.remove(3));
    QVERIFY(types.remove(2)); // the second "Tub 15qt" only
    QCOMPARE(types.types(), QStringList({"Tub 15qt", "Rack 6qt"}));
    QVERIFY(types.add("Vision cage", prompter));
    // Neither remove nor add has touched the file yet; only save writes it.
    QCOMPARE(app::TextFile::readLines(file).value(), QStringList({"Tub 15qt", "Rack 6qt", "Tub 15qt"}));

    // save writes the whole list as it now stands, replacing all three lines of the file.
    types.save();
    QCOMPARE(app::TextFile::readLines(file).value(), QStringList({"Tub 15qt", "Rack 6qt", "Vision cage"}));
    QCOMPARE(CageTypes(session->files()).types(), QStringList({"Tub 15qt", "Rack 6qt", "Vision cage"}));
}

// A missing cages.ini gives an empty list rather than an error, and save creates the file.
void CageTypesTest::noFile() {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    auto session = app::Session::start(folders.options(), prompter);
    const QString file = folders.data() + "cages.ini";
    QFile::remove(file);

    CageTypes types(session->files());
    QVERIFY(types.types().isEmpty());
    QVERIFY(types.add("Tub 15qt", prompter));
    types.save();
    QCOMPARE(app::TextFile::readLines(file).value(), QStringList({"Tub 15qt"}));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(CageTypesTest)
#include "CageTypesTest.moc"
