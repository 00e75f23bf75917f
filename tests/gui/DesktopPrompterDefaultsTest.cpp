// The desktop questions: Enter presses the default button the question asked for.
#include "app/DesktopPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace tovan;
using Default = app::Prompter::Default;

// Registers the enum with the meta-type system, so a QTest data column can hold it and QFETCH can
// read it back.
Q_DECLARE_METATYPE(tovan::app::Prompter::Default)

class DesktopPrompterDefaultsTest : public QObject {
    Q_OBJECT

private slots:
    void enterPressesTheDefault_data();
    void enterPressesTheDefault();
};

// Each row gives the button pair, the default asked for and the answer Enter must give:
// Default::Yes picks the accepting button (Yes or OK) and Default::No picks the refusing one (No,
// Abort or Cancel).
void DesktopPrompterDefaultsTest::enterPressesTheDefault_data() {
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<Default>("byDefault");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes/No, default Yes") << "Yes/No" << Default::Yes << true;
    QTest::newRow("Yes/No, default No") << "Yes/No" << Default::No << false;
    QTest::newRow("OK/Abort, default OK") << "OK/Abort" << Default::Yes << true;
    QTest::newRow("OK/Abort, default Abort") << "OK/Abort" << Default::No << false;
    QTest::newRow("OK/Cancel, default OK") << "OK/Cancel" << Default::Yes << true;
    QTest::newRow("OK/Cancel, default Cancel") << "OK/Cancel" << Default::No << false;
}

void DesktopPrompterDefaultsTest::enterPressesTheDefault() {
    QFETCH(QString, buttons);
    QFETCH(Default, byDefault);
    QFETCH(bool, answer);
    ui::DesktopPrompter prompter;
    // Counts the boxes Enter was pressed on, so the test fails if no box was seen or if Enter was
    // pressed twice.
    int presses = 0;
    // Enter on the question once it is up, as a keeper pressing it without reading.
    QTimer enter;
    connect(&enter, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++presses;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    // Ticks every 10 ms; the prompter call below blocks inside the box's own event loop, and the
    // timer still fires there.
    enter.start(10);
    // Chooses the call from the row's button text, with "Yes/No" falling through to confirm.
    const bool got = buttons == "OK/Abort"    ? prompter.okAbort("Delete it?", byDefault)
                     : buttons == "OK/Cancel" ? prompter.okCancel("Delete it?", byDefault)
                                              : prompter.confirm("Delete it?", byDefault);
    QCOMPARE(presses, 1);
    QCOMPARE(got, answer);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(DesktopPrompterDefaultsTest)
#include "DesktopPrompterDefaultsTest.moc"
