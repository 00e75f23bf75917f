// A window command that fails ends that command, not the program: its transaction is undone, the
// keeper is told what stopped and that nothing was stored, and the window goes on working.
#include "FrameFixture.h"
#include "app/CommandGuard.h"
#include "racks/RackFeedings.h"
#include "racks/RackPlacement.h"
#include "racks/RackStore.h"
#include "racks/RackWindow.h"

#include <QDateEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

using namespace tovan;

namespace {

struct Fixture : test::FrameFixture {
    Fixture() {
        add({"A-1", "F", false, false, false, "Opal", "Python regius"});
        add({"A-2", "M", false, false, false, "Rex", "Python regius"});
        db().exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Mouse', 20, 10.0)");
        QVERIFY(racks::RackStore(db()).create("R", 2, 1).created);
        QVERIFY(racks::RackPlacement(db()).place("R", 1, "A-1", prompter));
        QVERIFY(racks::RackPlacement(db()).place("R", 2, "A-2", prompter));
        open();
    }
    ui::RackWindow* rack() { return window->findChild<ui::RackWindow*>("Track"); }
    template <typename T = QWidget> T* in(const QString& name) { return rack()->findChild<T*>(name); }

    // A click as the desktop program delivers it: press and release each through the guard.
    void click(ui::CommandGuard& guard, QWidget* button) {
        const QPointF at = QRectF(button->rect()).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            guard.deliver(button, &event, [&] { return QApplication::instance()->notify(button, &event); });
        }
    }
};

} // namespace

class CommandGuardTest : public QObject {
    Q_OBJECT

private slots:
    void failingPostIsUndoneReportedAndTheWindowGoesOn();
    void namesTheCommand_data();
    void namesTheCommand();
};

void CommandGuardTest::failingPostIsUndoneReportedAndTheWindowGoesOn() {
    Fixture f;
    f.widget<QPushButton>("rackopsbtn")->click();
    QVERIFY(f.rack() && f.rack()->isVisible());
    f.in<QPushButton>("SelectAll")->click();
    f.in<QPushButton>("PrepFeedings")->click();
    f.in<QDateEdit>("DateForRecords")->setDate(QDate(2024, 6, 1));
    // Tub 1 posts first and draws stock; tub 2 holds a quantity the rules refuse (written by an
    // outside tool), so the command fails half way.
    f.db().exec("UPDATE tubs SET Foodtype = 'Mouse', Foodstate = 'FT', Foodqty = 2 WHERE Tubid = 1");
    f.db().exec("UPDATE tubs SET Foodtype = 'Mouse', Foodstate = 'FT', Foodqty = -1 WHERE Tubid = 2");
    f.prompter.clear();

    ui::CommandGuard guard(f.prompter);
    f.prompter.answerYes();
    f.click(guard, f.in<QPushButton>("PostFeedings"));
    QCOMPARE(f.prompter.shown(),
             QStringList({"confirm: " + racks::RackFeedings::postQuestion(),
                          "warning: " + ui::CommandGuard::failureMessage(
                                            "Post Feedings", activity::ActivityStore::quantityRangeMessage())}));
    QVERIFY(f.prompter.shown().last().endsWith("Nothing was stored."));
    // Undone as a whole: no feeding of tub 1, its stock back, no transaction left open.
    QVERIFY(!f.db().inTransaction());
    QCOMPARE(f.one("SELECT count(*) FROM activity").toInt(), 0);
    QCOMPARE(f.db().rows("SELECT Onhand, Value FROM fooditems"), QList<QVariantList>({{20, 10.0}}));
    QVERIFY(!f.session->flags().rackPosting);
    QVERIFY(!QApplication::overrideCursor());

    // The window is as it was, and the corrected feeding posts.
    QVERIFY(f.rack()->isVisible());
    QVERIFY(f.in<QPushButton>("PostFeedings")->isEnabled());
    QCOMPARE(f.in<QProgressBar>("Progress")->maximum(), 100);
    f.db().exec("UPDATE tubs SET Foodqty = 1 WHERE Tubid = 2");
    f.prompter.answerYes();
    f.click(guard, f.in<QPushButton>("PostFeedings"));
    QVERIFY(f.prompter.saw(racks::RackFeedings::postedMessage()));
    QCOMPARE(f.db().rows("SELECT Id, FoodQty FROM activity ORDER BY Id"),
             QList<QVariantList>({{"A-1", 2}, {"A-2", 1}}));
    QCOMPARE(f.db().rows("SELECT Onhand FROM fooditems"), QList<QVariantList>({{17}}));
}

void CommandGuardTest::namesTheCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("named") << "Post Feedings"
                           << "Post Feedings stopped: database is locked\n\nNothing was stored.";
    QTest::newRow("unnamed") << ""
                             << "The command stopped: database is locked\n\nNothing was stored.";
}

void CommandGuardTest::namesTheCommand() {
    QFETCH(QString, command);
    QFETCH(QString, message);
    QCOMPARE(ui::CommandGuard::failureMessage(command, "database is locked "), message);
    QPushButton button("&Post && Print");
    QCOMPARE(ui::CommandGuard::commandName(&button), QString("Post & Print"));
    QCOMPARE(ui::CommandGuard::commandName(nullptr), QString());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(CommandGuardTest)
#include "CommandGuardTest.moc"
