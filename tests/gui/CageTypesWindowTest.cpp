// The Cage Types window and the cage type menu: a type added is written to Data/cages.ini when the
// window closes, and only then offered by the menu.
#include "records/CageTypesWindow.h"
#include "records/RecordMenus.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "app/TextFile.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace tovan;

class CageTypesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void addAndRemoveTypes();
};

namespace {

QStringList captions(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QString("--") : a->text());
    return out;
}

} // namespace

void CageTypesWindowTest::addAndRemoveTypes() {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    auto session = app::Session::start(folders.options(), prompter);
    const QString file = folders.data() + "cages.ini";
    app::TextFile::writeLines(file, {"Tub 15qt", "Rack 6qt"});
    prompter.clear();

    QStringList written;
    QWidget host;
    auto menu = [&] { return std::unique_ptr<QMenu>(ui::RecordMenus::cageTypeMenu(
                          *session, prompter, [&](const QString& t) { written << t; }, &host)); };
    QCOMPARE(captions(menu().get()), QStringList({"Add New Cage/Tub Type", "--", "Tub 15qt", "Rack 6qt"}));

    // The menu's first item opens the window.
    menu()->actions().first()->trigger();
    QPointer<ui::CageTypesWindow> w = ui::CageTypesWindow::current();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), QString("Cage Types"));
    auto* list = w->findChild<QListWidget*>("typeList");
    auto* box = w->findChild<QLineEdit*>("typeBox");
    auto button = [&](const char* name) { return w->findChild<QPushButton*>(name); };
    QCOMPARE(list->count(), 2);
    QCOMPARE(box->text(), QString("Enter Cage/Tub Type Here."));

    // The initial text adds nothing, and the box is cleared.
    QTest::mouseClick(button("addButton"), Qt::LeftButton);
    QCOMPARE(list->count(), 2);
    QVERIFY(box->text().isEmpty());
    QTest::keyClicks(box, "Vision cage");
    QTest::mouseClick(button("addButton"), Qt::LeftButton);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(2)->text(), QString("Vision cage"));
    QVERIFY(box->text().isEmpty());

    // Remove with nothing selected does nothing; then the selected type goes.
    list->clearSelection();
    QTest::mouseClick(button("removeButton"), Qt::LeftButton);
    QCOMPARE(list->count(), 3);
    list->setCurrentRow(0);
    QTest::mouseClick(button("removeButton"), Qt::LeftButton);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QString("Rack 6qt"));

    // Not offered until the window is closed.
    QCOMPARE(captions(menu().get()).mid(2), QStringList({"Tub 15qt", "Rack 6qt"}));
    QTest::mouseClick(button("closeButton"), Qt::LeftButton);
    QTRY_VERIFY(!w);
    QCOMPARE(app::TextFile::readLines(file).value(), QStringList({"Rack 6qt", "Vision cage"}));
    auto after = menu();
    QCOMPARE(captions(after.get()).mid(2), QStringList({"Rack 6qt", "Vision cage"}));
    after->actions().last()->trigger();
    QCOMPARE(written, QStringList({"Vision cage"}));
    QCOMPARE(prompter.shown(), QStringList());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(CageTypesWindowTest)
#include "CageTypesWindowTest.moc"
