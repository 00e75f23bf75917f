// The desktop prompts: each box or dialog belongs to the window that asked, and a question asked
// while the splash is up belongs to no window and outlives the splash's three seconds.
#include "app/AboutWindow.h"
#include "app/DesktopPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tovan;

namespace {

// Notes the parent and flags of the modal box or dialog that opens next, then closes it.
struct Seen {
    QPointer<QWidget> parent;
    bool onTop = false;
    bool opened = false;
};

void closeNextModal(Seen& seen) {
    QTimer::singleShot(0, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            closeNextModal(seen); // not up yet
            return;
        }
        seen.opened = true;
        seen.parent = modal->parentWidget();
        seen.onTop = modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->buttons().constLast()->click();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
}

} // namespace

class DesktopPrompterTest : public QObject {
    Q_OBJECT

private slots:
    void questionAtStartBelongsToNoWindow();
    void dialogsBelongToTheAskingWindow();
};

void DesktopPrompterTest::questionAtStartBelongsToNoWindow() {
    QTemporaryDir program;
    ui::DesktopPrompter prompter; // no main window yet
    QPointer<ui::AboutWindow> splash =
        ui::AboutWindow::showOnce(program.path() + "/", ui::AboutWindow::Lifetime::Splash);
    QVERIFY(QTest::qWaitForWindowExposed(splash));

    // The keeper reads the first question longer than the About window's own lifetime: the box
    // must survive it (it was the splash's child and freed under its running exec()).
    Seen seen;
    QTimer::singleShot(ui::AboutWindow::LifetimeMs + 500, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen.opened = true;
        seen.parent = modal->parentWidget();
        seen.onTop = modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        qobject_cast<QMessageBox*>(modal)->buttons().constLast()->click();
    });
    prompter.confirm("Feeder Inventory Tracking is now available in Tovan.  Would you like to initialize it now?");
    QVERIFY(seen.opened);
    QVERIFY(!seen.parent);
    QVERIFY(!seen.onTop);
    QTRY_VERIFY(!splash); // stepped aside for the question and released

    // Without a question the splash stays until the main window shows, not for a timer.
    splash = ui::AboutWindow::showOnce(program.path() + "/", ui::AboutWindow::Lifetime::Splash);
    QTest::qWait(ui::AboutWindow::LifetimeMs + 300);
    QVERIFY(splash && splash->isVisible());
    ui::AboutWindow::closeSplash();
    QTRY_VERIFY(!splash);

    // Without a splash and without a window, a box has no parent and is an ordinary window.
    closeNextModal(seen);
    prompter.message("plain");
    QVERIFY(!seen.parent);
    QVERIFY(!seen.onTop);
}

void DesktopPrompterTest::dialogsBelongToTheAskingWindow() {
    QWidget main;
    main.setObjectName("main");
    main.resize(400, 300);
    ui::DesktopPrompter prompter(&main);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));

    // A window the main window opened asks for a file: the dialog is that window's. The offscreen
    // platform hands activation to any window when a dialog closes, not back to its parent as a
    // window manager does, so the asking window is made active again before each question.
    QWidget photos(&main, Qt::Window);
    photos.resize(200, 150);
    photos.show();
    const auto photosAsks = [&photos] {
        photos.activateWindow();
        return QTest::qWaitFor([&photos] { return QApplication::activeWindow() == &photos; });
    };
    QVERIFY(photosAsks());
    Seen seen;
    closeNextModal(seen);
    QVERIFY(!prompter.openFile("Load Picture", QDir::tempPath(), "Pictures (*.png)"));
    QVERIFY(seen.opened);
    QCOMPARE(seen.parent.data(), &photos);
    QVERIFY(photosAsks());
    closeNextModal(seen);
    QVERIFY(!prompter.saveFile("Save Picture", QDir::tempPath() + "/a.png", "Pictures (*.png)"));
    QCOMPARE(seen.parent.data(), &photos);
    QVERIFY(photosAsks());
    closeNextModal(seen);
    prompter.warning("Nothing to save.");
    QCOMPARE(seen.parent.data(), &photos);

    // Once it is closed the main window asks again.
    photos.close();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    closeNextModal(seen);
    QVERIFY(!prompter.pickFolder("Backup folder", QDir::tempPath()));
    QCOMPARE(seen.parent.data(), &main);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(DesktopPrompterTest)
#include "DesktopPrompterTest.moc"
