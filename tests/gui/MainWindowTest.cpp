#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/MainWindow.h"
#include "app/Session.h"
#include "app/TextFile.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace tovan;

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void frameAndShutDown();
};

void MainWindowTest::frameAndShutDown() {
    test::TestFolders f;
    f.writeHhIni();
    test::ScriptedPrompter p;
    auto session = app::Session::start(f.options(), p);
    {
        ui::MainWindow w(*session, p);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.runShowSteps();
        QCOMPARE(w.windowTitle(), QString("Tovan Husbandry Database"));
        QCOMPARE(w.size(), QSize(910, 611));
        QCOMPARE(w.minimumSize(), QSize(800, 575));
        QVERIFY(!w.findChild<QProgressBar*>("Gauge1")->isVisible());
        QVERIFY(w.findChild<QLabel*>("summary")->text().contains("0 animals"));
        if (qEnvironmentVariableIsSet("TOVAN_SHOTS"))
            w.grab().save(qEnvironmentVariable("TOVAN_SHOTS") + "/mainwindow.png");

        session->collectionFilter().click(records::CollectionFilter::HideSold);
        QVERIFY(w.close());
    }
    QCOMPARE(app::TextFile::readLines(f.base() + "filter.ini").value(), QStringList({"true", "false", "false", "false"}));
    QVERIFY(p.shown().isEmpty());
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
