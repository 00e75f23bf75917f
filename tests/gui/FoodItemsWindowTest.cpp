// The Food Items window: adding, deleting and moving names; closing writes the list.
#include "feeding/FoodItemsWindow.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "app/TextFile.h"
#include "feeding/FoodItemsList.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tovan;

class FoodItemsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void editTheList();
};

void FoodItemsWindowTest::editTheList() {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    folders.writeHhIni(); // tracking on
    auto session = app::Session::start(folders.options(), prompter);
    const QString file = folders.data() + "fooditems.ini";
    app::TextFile::writeLines(file, {"Pinky Mouse", "Fuzzy Mouse", "Rabbit"});
    session->db().exec("UPDATE usersetup SET nextmorphcode = '31'");

    QPointer<ui::FoodItemsWindow> w = ui::FoodItemsWindow::showOnce(*session, prompter);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(ui::FoodItemsWindow::showOnce(*session, prompter), w.data());
    QCOMPARE(w->windowTitle(), QString("Food Items"));
    // In front of its opener as its dialog, never above other programs.
    QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(w->windowType(), Qt::Dialog);
    QSignalSpy changed(w.data(), &ui::FoodItemsWindow::foodListChanged);
    auto* list = w->findChild<QListWidget*>("foodList");
    auto* box = w->findChild<QLineEdit*>("nameBox");
    auto button = [&](const char* name) { return w->findChild<QPushButton*>(name); };
    auto names = [&] {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    };
    QCOMPARE(names(), QStringList({"Pinky Mouse", "Fuzzy Mouse", "Rabbit"}));
    QVERIFY(!button("deleteButton")->isEnabled()); // nothing selected

    // Adding writes the file at once and gives the item its record and code.
    QTest::keyClicks(box, "Crickets");
    QTest::mouseClick(button("addButton"), Qt::LeftButton);
    QCOMPARE(names().last(), QString("Crickets"));
    QCOMPARE(list->currentRow(), 3);
    QVERIFY(box->text().isEmpty());
    QCOMPARE(app::TextFile::readLines(file).value().last(), QString("Crickets"));
    QCOMPARE(session->db().scalar("SELECT code FROM fooditems WHERE Itemname = 'Crickets'").toString(),
             QString("00031"));
    QTest::mouseClick(button("addButton"), Qt::LeftButton); // empty box: nothing
    QCOMPARE(list->count(), 4);

    // Moving keeps the line selected and stops at the top.
    list->setCurrentRow(1);
    QTest::mouseClick(button("upButton"), Qt::LeftButton);
    QCOMPARE(names(), QStringList({"Fuzzy Mouse", "Pinky Mouse", "Rabbit", "Crickets"}));
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(!button("upButton")->isEnabled());
    QTest::mouseClick(button("downButton"), Qt::LeftButton);
    QTest::mouseClick(button("downButton"), Qt::LeftButton);
    QCOMPARE(names(), QStringList({"Pinky Mouse", "Rabbit", "Fuzzy Mouse", "Crickets"}));
    QCOMPARE(list->currentRow(), 2);
    if (qEnvironmentVariableIsSet("TOVAN_SHOTS"))
        w->grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/fooditems.png");

    // Deleting asks; No keeps the line.
    list->setCurrentRow(3);
    prompter.answerNo();
    QTest::mouseClick(button("deleteButton"), Qt::LeftButton);
    QCOMPARE(list->count(), 4);
    prompter.answerYes();
    QTest::mouseClick(button("deleteButton"), Qt::LeftButton);
    QCOMPARE(prompter.texts(), QStringList(2, feeding::FoodItemsList::deleteQuestion()));
    QCOMPARE(names(), QStringList({"Pinky Mouse", "Rabbit", "Fuzzy Mouse"}));
    QCOMPARE(session->db().scalar("SELECT count(*) FROM fooditems").toInt(), 0);
    QCOMPARE(list->currentRow(), 2);

    // OK closes, writes the moved order and tells the windows that show food items.
    QCOMPARE(changed.size(), 0);
    QTest::mouseClick(button("okButton"), Qt::LeftButton);
    QTRY_VERIFY(!w);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(app::TextFile::readLines(file).value(), QStringList({"Pinky Mouse", "Rabbit", "Fuzzy Mouse"}));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(FoodItemsWindowTest)
#include "FoodItemsWindowTest.moc"
