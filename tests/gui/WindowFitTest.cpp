// Every window the main window opens, on the smallest screen a keeper uses (1024x768): it fits
// with its title bar and borders, it belongs to the main window as a dialog (so the window manager
// keeps it in front of the main window, a modal one too), and none stays on top of other programs.
#include "FrameFixture.h"
#include "SecondaryWindows.h"

#include <QComboBox>
#include <QMenu>
#include <QWindow>

using namespace tovan;
using test::Animal;
using test::FrameFixture;

namespace {

const QSize smallScreen(1024, 768);
// What a window manager adds around a window: borders and a title bar.
const QSize decoration(8, 32);

QList<QWidget*> shownWindows(const QWidget* main) {
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && !qobject_cast<QMenu*>(w))
            out << w;
    for (QWidget* w : main->findChildren<QWidget*>())
        if (w->isWindow() && w->isVisible() && !qobject_cast<QMenu*>(w) && !out.contains(w))
            out << w;
    return out;
}

} // namespace

class WindowFitTest : public QObject {
    Q_OBJECT

private slots:
    void fitsAndStaysInFrontOfItsOpener_data();
    void fitsAndStaysInFrontOfItsOpener();
};

void WindowFitTest::fitsAndStaysInFrontOfItsOpener_data() { test::secondaryWindowRows(); }

void WindowFitTest::fitsAndStaysInFrontOfItsOpener() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    FrameFixture f;
    // A female with a clutch: Record Activity opens on its largest layout.
    f.add({"A-1", "F"});
    f.add({"B-1", "M"});
    ui::MainWindow& main = f.open();
    if (command == "EditAnimalId1")
        f.prompter.answerYes(); // the ID change question
    f.action(command)->trigger();
    const QList<QWidget*> open = shownWindows(&main);
    QCOMPARE(open.size(), 1);
    QWidget* w = open.first();
    QCOMPARE(w->objectName(), window);
    if (window == "TEnteractivity") {
        auto* kind = w->findChild<QComboBox*>("Activity");
        QVERIFY(kind);
        const int at = kind->findText("Clutch (Eggs Laid)");
        QVERIFY(at >= 0);
        kind->setCurrentIndex(at);
        emit kind->activated(at);
        QApplication::processEvents();
    }
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QSize size = w->frameGeometry().size() + decoration;
    QVERIFY2(size.width() <= smallScreen.width() && size.height() <= smallScreen.height(),
             qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
    // A dialog of the main window: X11 marks only dialogs as transient for their opener.
    QCOMPARE(w->windowType(), Qt::Dialog);
    QCOMPARE(w->windowHandle()->transientParent(), main.windowHandle());
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    w->close();
}

#include "TestMain.h"
TOVAN_TEST_MAIN(WindowFitTest)
#include "WindowFitTest.moc"
