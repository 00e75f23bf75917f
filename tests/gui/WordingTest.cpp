// What a keeper reads: no typos, no instructions for another operating system, no internal names,
// in the windows' texts, and grid columns titled in words.
#include "FrameFixture.h"
#include "app/ColumnTitles.h"
#include "setup/HatchlingIdPage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

using namespace tovan;
using test::FrameFixture;

namespace {

// Each entry is matched case-insensitively as a substring anywhere in a text, not as a whole word.
const QStringList wrongWords{"permenant", "segements", "mutli", "sever path", "map a drive", "mapped drive",
                             "Tovan.exe", "orPortrait", "orLandscape", "RackFind"};

// Every text shown in the window and the windows it holds: captions, buttons, titles, hints,
// menu items.
QStringList textsOf(QWidget* window) {
    // The window's own title is read here and again in the loop; the window is appended to its
    // children so its tooltip and actions are read too.
    QStringList out{window->windowTitle()};
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets << window;
    for (QWidget* w : widgets) {
        out << w->toolTip() << w->windowTitle();
        if (auto* l = qobject_cast<QLabel*>(w))
            out << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            out << g->title();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        // Menu items are read from each widget's action list, which is how the window's menus are
        // reached.
        for (QAction* a : w->actions())
            out << a->text();
    }
    return out;
}

// A text holding two entries is reported twice. Each hit is the entry plus the text's first 80
// characters, e.g. "mutli: Select mutli rows".
QStringList wrongIn(const QStringList& texts) {
    QStringList out;
    for (const QString& t : texts)
        for (const QString& word : wrongWords)
            if (t.contains(word, Qt::CaseInsensitive))
                out << word + ": " + t.left(80);
    return out;
}

} // namespace

class WordingTest : public QObject {
    Q_OBJECT

private slots:
    void columnTitles_data();
    void columnTitles();
    void windowsSayNothingWrong_data();
    void windowsSayNothingWrong();
};

// Each row pairs a stored field name with the title a grid column must show, e.g. "MicroChipID"
// with "Micro Chip ID".
void WordingTest::columnTitles_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("title");
    QTest::newRow("words") << "FoodType" << "Food Type";
    QTest::newRow("an abbreviation at the end") << "ClutchID" << "Clutch ID";
    QTest::newRow("an abbreviation inside") << "MicroChipID" << "Micro Chip ID";
    QTest::newRow("one word") << "Species" << "Species";
    QTest::newRow("lower case") << "barcode" << "Barcode";
    QTest::newRow("the animal's ID") << "Id" << "ID";
    QTest::newRow("no words") << "N_eggslaidgood" << "Good Eggs";
    QTest::newRow("the animal's field of the same name") << "Master.Date" << "Animal Date";
    QTest::newRow("all capitals") << "DOB" << "D.O.B.";
}

void WordingTest::columnTitles() {
    QFETCH(QString, field);
    QFETCH(QString, title);
    QCOMPARE(ui::ColumnTitles::of(field), title);
}

void WordingTest::windowsSayNothingWrong_data() {
    QTest::addColumn<QString>("command");
    // The empty command names its row "main window" and checks the main window without triggering
    // anything.
    for (const char* c : {"", "SystemSetupData1", "RackOperations1", "BackupRestore1", "ClutchRecords1", "Find1"})
        QTest::newRow(*c ? c : "main window") << QString(c);
}

void WordingTest::windowsSayNothingWrong() {
    QFETCH(QString, command);
    FrameFixture f;
    f.add({"A-1"});
    ui::MainWindow& main = f.open();
    QWidget* window = &main;
    if (!command.isEmpty()) {
        f.action(command)->trigger();
        // The active modal or active window is only a first guess. The loop below replaces it with
        // the last visible top-level child of main that is not a menu, so an open popup menu is
        // never checked.
        window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        for (QWidget* w : main.findChildren<QWidget*>())
            if (w->isWindow() && w->isVisible() && !qobject_cast<QMenu*>(w))
                window = w;
        // Fails when the command opened no separate window, rather than checking main again.
        QVERIFY(window && window != &main);
    }
    QStringList texts = textsOf(window);
    // The pages of a window with tabs show their notes when opened.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    if (command == "SystemSetupData1")
        texts << ui::HatchlingIdPage::shownMessage();
    // A window that yields almost no texts fails here, instead of passing with nothing checked.
    QVERIFY(texts.size() > 5);
    // The message lists every hit, one per line.
    QVERIFY2(wrongIn(texts).isEmpty(), qPrintable(wrongIn(texts).join("\n")));
    // Opened windows are closed before the fixture is destroyed; the main window is left to the
    // fixture.
    if (window != &main)
        window->close();
}

#include "TestMain.h"
TOVAN_TEST_MAIN(WordingTest)
#include "WordingTest.moc"
