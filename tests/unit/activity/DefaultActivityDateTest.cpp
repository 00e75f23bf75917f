// The default activity date: today, or what the date dialog gave while usedate.ini is on.
#include "ScriptedPrompter.h"
#include "activity/DefaultActivityDate.h"
#include "app/SettingsFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tovan;
using activity::DefaultActivityDate;
using Where = app::SettingsFiles::Where;

namespace {
// The settings files use the temporary folder as both base and program folder; the picker stands
// for the date dialog, where an empty answer means it was closed without OK.
struct Fixture {
    QTemporaryDir dir;
    app::SettingsFiles files{app::Folders::forBase(dir.path(), dir.path())};
    test::ScriptedPrompter prompter;
    DefaultActivityDate date;
    int asked = 0;
    std::optional<QDate> answer;
    // The lambda captures this, so the fixture must outlive the picker it returns; asked counts
    // how often the dialog was shown.
    DefaultActivityDate::Picker picker() {
        return [this] {
            ++asked;
            return answer;
        };
    }
    // The usedate.ini flag in the program folder is what turns the date dialog on.
    void useDialog(bool on) { files.setFlag(Where::Program, "usedate.ini", on); }
};
const QDate march3(2024, 3, 3);
} // namespace

class DefaultActivityDateTest : public QObject {
    Q_OBJECT

private slots:
    void startWithoutDialogIsToday();
    void startWithDialog_data();
    void startWithDialog();
    void change_data();
    void change();
};

void DefaultActivityDateTest::startWithoutDialogIsToday() {
    Fixture f;
    f.answer = march3;
    // With the dialog off, atStart returns false and never calls the picker, even though an answer
    // is ready.
    QVERIFY(!f.date.atStart(f.files, f.prompter, true, f.picker()));
    QCOMPARE(f.asked, 0);
    QCOMPARE(f.date.date(), QDate::currentDate());
    QVERIFY(!f.date.picked());
    QCOMPARE(f.prompter.texts(), QStringList()); // the debug message belongs to the dialog
}

void DefaultActivityDateTest::startWithDialog_data() {
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QDate>("answer"); // invalid: closed without OK
    QTest::addColumn<QDate>("expected");
    QTest::newRow("picked") << false << march3 << march3;
    QTest::newRow("picked, debug") << true << march3 << march3;
    // Closed without OK, the start still reports that the dialog was shown, but the date falls
    // back to today.
    QTest::newRow("closed") << false << QDate() << QDate::currentDate();
}

void DefaultActivityDateTest::startWithDialog() {
    QFETCH(bool, debug);
    QFETCH(QDate, answer);
    QFETCH(QDate, expected);
    Fixture f;
    f.useDialog(true);
    if (answer.isValid())
        f.answer = answer;
    QVERIFY(f.date.atStart(f.files, f.prompter, debug, f.picker()));
    QCOMPARE(f.asked, 1);
    QCOMPARE(f.date.date(), expected);
    if (debug) {
        QCOMPARE(f.prompter.texts().size(), 1);
        // In debug mode one message is shown, beginning with the picked date in ISO form.
        QVERIFY2(f.prompter.texts().at(0).startsWith("date is 2024-03-03 "), qPrintable(f.prompter.texts().at(0)));
    } else {
        QCOMPARE(f.prompter.texts(), QStringList());
    }
}

void DefaultActivityDateTest::change_data() {
    QTest::addColumn<bool>("dialogOn");
    QTest::addColumn<QDate>("answer");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QStringList>("messages");
    const QDate may1(2024, 5, 1);
    // With the dialog off, change shows the setup message and leaves the earlier date alone.
    QTest::newRow("off: message, date kept") << false << may1 << march3
                                           << QStringList{"Please enable in system setup screen."};
    QTest::newRow("on: picked") << true << may1 << may1 << QStringList();
    // Closing the dialog keeps the date set before, march3, rather than going back to today.
    QTest::newRow("on: closed keeps the date") << true << QDate() << march3 << QStringList();
}

void DefaultActivityDateTest::change() {
    QFETCH(bool, dialogOn);
    QFETCH(QDate, answer);
    QFETCH(QDate, expected);
    QFETCH(QStringList, messages);
    Fixture f;
    f.date.set(march3);
    f.useDialog(dialogOn);
    if (answer.isValid())
        f.answer = answer;
    // change returns true exactly when the dialog could be shown, whether or not a date was
    // picked.
    QCOMPARE(f.date.change(f.files, f.prompter, f.picker()), dialogOn);
    QCOMPARE(f.asked, dialogOn ? 1 : 0);
    QCOMPARE(f.date.date(), expected);
    QCOMPARE(f.prompter.texts(), messages);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(DefaultActivityDateTest)
#include "DefaultActivityDateTest.moc"
