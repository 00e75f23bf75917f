// The species reference window: filtering by the start of a common name, picking a row.
#include "records/SpeciesReferenceWindow.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace tovan;

// One slot runs a whole scenario: a session started from fresh test folders, a species table
// holding exactly three rows, then filtering, clearing and a double-click pick that closes the
// window.
class SpeciesReferenceWindowTest : public QObject {
    Q_OBJECT

private slots:
    void filterAndPick();
};

void SpeciesReferenceWindowTest::filterAndPick() {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    folders.writeHhIni();
    auto session = app::Session::start(folders.options(), prompter);
    // Emptying the table first leaves only the three rows inserted below in the grid, so each
    // expected column list can be compared exactly.
    session->db().exec("DELETE FROM species");
    // The rows go in out of alphabetical order, yet column 0 is expected as Common Boa, Corn
    // Snake, Milk Snake, so the grid is sorted by common name; every row's NextClutchNo is 3,
    // which column 3 shows.
    for (const auto& [common, species] : {std::pair{"Milk Snake", "Lampropeltis triangulum"},
                                          std::pair{"Corn Snake", "Pantherophis guttatus"},
                                          std::pair{"Common Boa", "Boa constrictor"}})
        session->db().exec("INSERT INTO species (CommonName, Species, IncubationDays, NextClutchNo) "
                           "VALUES (?, ?, 60, 3)",
                           {common, species});

    // A QPointer lets the final check see the window delete itself after it closes.
    QPointer<ui::SpeciesReferenceWindow> w = new ui::SpeciesReferenceWindow(*session);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), QString("Species and Common Name Reference"));
    auto* search = w->findChild<QLineEdit*>("searchBox");
    auto* grid = w->findChild<QTableWidget*>("speciesGrid");
    QCOMPARE(search->placeholderText(), QString("Type Common Name Here to Filter"));
    auto column = [&](int c) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, c)->text();
        return out;
    };
    QCOMPARE(column(0), QStringList({"Common Boa", "Corn Snake", "Milk Snake"}));
    QCOMPARE(column(3), QStringList({"3", "3", "3"}));

    // "co" keeps both names starting Co; adding "R" makes "coR", which only Corn Snake starts
    // with, so the match ignores case.
    QTest::keyClicks(search, "co");
    QCOMPARE(column(0), QStringList({"Common Boa", "Corn Snake"}));
    QTest::keyClicks(search, "R");
    QCOMPARE(column(0), QStringList({"Corn Snake"}));
    search->clear();
    QCOMPARE(grid->rowCount(), 3);
    // "m" leaves only Milk Snake, as row 0, for the click below.
    QTest::keyClicks(search, "m");

    QSignalSpy chosen(w.data(), &ui::SpeciesReferenceWindow::speciesChosen);
    QSignalSpy closed(w.data(), &ui::SpeciesReferenceWindow::closed);
    // Row 0, column 1 is the species cell; its centre is in viewport coordinates, which the mouse
    // events below need.
    const QPoint at = grid->visualItemRect(grid->item(0, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    // The first click selects and the double click picks; exactly one speciesChosen follows,
    // carrying the species before the common name.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first(), QVariantList({"Lampropeltis triangulum", "Milk Snake"}));
    QCOMPARE(closed.size(), 1);
    QTRY_VERIFY(w.isNull()); // released on closing
    QVERIFY(prompter.texts().isEmpty());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(SpeciesReferenceWindowTest)
#include "SpeciesReferenceWindowTest.moc"
