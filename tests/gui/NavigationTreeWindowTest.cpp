// The navigation tree window: loads Data/tree.ini at each showing; animals emit their ID.
#include "records/NavigationTreeWindow.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "records/NavigationOutline.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace tovan;

namespace {

// Collects the column-0 text of each top-level row of the tree's model, in row order, so the
// outline's first level can be compared against an expected list.
QStringList topLevel(QTreeView* tree) {
    QStringList out;
    for (int r = 0; r < tree->model()->rowCount(); ++r)
        out << tree->model()->index(r, 0).data().toString();
    return out;
}

// Clicks a row with a real mouse press and release on the viewport. The row is scrolled into view
// first so that its visual rectangle lies inside the viewport, where the click can land.
void press(QTreeView* tree, const QModelIndex& index) {
    tree->scrollTo(index);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
}

} // namespace

class NavigationTreeWindowTest : public QObject {
    Q_OBJECT

private slots:
    void pressAndReload();
};

void NavigationTreeWindowTest::pressAndReload() {
    test::TestFolders f;
    test::ScriptedPrompter p;
    auto session = app::Session::start(f.options(), p);
    store::Database& db = session->db();
    // Four active animals: one with an empty species, two sharing one species, and one alone in
    // another species.
    for (const auto& [id, species] : QList<QPair<QString, QString>>{
             {"N-1", ""}, {"P-1", "Python regius"}, {"P-2", "Python regius"}, {"B-1", "Boa constrictor"}})
        db.exec("INSERT INTO master (Id, Species, Inactive) VALUES (?, ?, 0)", {id, species});
    // Writes the outline file before the window exists, since the window reads it when shown.
    records::NavigationOutline::write(db, session->files());

    ui::NavigationTreeWindow w(*session);
    QSignalSpy chosen(&w, &ui::NavigationTreeWindow::animalChosen);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QString("Tovan Navigation Tree"));
    auto* tree = w.findChild<QTreeView*>("tree");
    QVERIFY(tree);
    // An animal without a species stands at top level under its ID, and the others are grouped
    // under their species, here Boa before Python.
    QCOMPARE(topLevel(tree), QStringList({"N-1", "Boa constrictor", "Python regius"}));
    // Row 2 is the Python regius group, so it holds P-1 and P-2.
    const QModelIndex python = tree->model()->index(2, 0);
    QCOMPARE(tree->model()->rowCount(python), 2);

    press(tree, python); // a species moves nothing
    QCOMPARE(chosen.size(), 0);
    // Expanding the group makes its child rows visible, so press can hit them.
    tree->expand(python);
    // Child row 1 of the group is P-2, which makes P-2 the first ID emitted.
    press(tree, tree->model()->index(1, 0, python));
    press(tree, tree->model()->index(0, 0)); // an animal without a species
    // Only the two animal rows emitted; the species press added nothing.
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.at(0).at(0).toString(), QString("P-2"));
    QCOMPARE(chosen.at(1).at(0).toString(), QString("N-1"));

    // Without the file the next showing is empty; a rebuilt outline shows again.
    QVERIFY(QFile::remove(f.data() + "tree.ini"));
    // Hiding and showing again triggers the load at showing, which finds no tree.ini and leaves
    // the model empty.
    w.hide();
    w.show();
    QCOMPARE(tree->model()->rowCount(), 0);
    // Only B-1 stays active, so the rebuilt outline holds just its species group. reload() rereads
    // the file without a new showing.
    db.exec("UPDATE master SET Inactive = 1 WHERE Id <> 'B-1'");
    records::NavigationOutline::write(db, session->files());
    w.reload();
    QCOMPARE(topLevel(tree), QStringList({"Boa constrictor"}));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(NavigationTreeWindowTest)
#include "NavigationTreeWindowTest.moc"
