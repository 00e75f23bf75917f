// The desktop questions: Enter presses the default button the question asked for.
#include "app/DesktopPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace tovan;
using Default = app::Prompter::Default;

Q_DECLARE_METATYPE(tovan::app::Prompter::Default)

class DesktopPrompterDefaultsTest : public QObject {
    Q_OBJECT

private slots:
    void enterPressesTheDefault_data();
    void enterPressesTheDefault();
};

void DesktopPrompterDefaultsTest::enterPressesTheDefault_data() {
    QTest::addColumn<bool>("okAbort");
    QTest::addColumn<Default>("byDefault");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes/No, default Yes") << false << Default::Yes << true;
    QTest::newRow("Yes/No, default No") << false << Default::No << false;
    QTest::newRow("OK/Abort, default OK") << true << Default::Yes << true;
    QTest::newRow("OK/Abort, default Abort") << true << Default::No << false;
}

void DesktopPrompterDefaultsTest::enterPressesTheDefault() {
    QFETCH(bool, okAbort);
    QFETCH(Default, byDefault);
    QFETCH(bool, answer);
    ui::DesktopPrompter prompter;
    int presses = 0;
    // Enter on the question once it is up, as a keeper pressing it without reading.
    QTimer enter;
    connect(&enter, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++presses;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    enter.start(10);
    const bool got = okAbort ? prompter.okAbort("Delete it?", byDefault) : prompter.confirm("Delete it?", byDefault);
    QCOMPARE(presses, 1);
    QCOMPARE(got, answer);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(DesktopPrompterDefaultsTest)
#include "DesktopPrompterDefaultsTest.moc"
