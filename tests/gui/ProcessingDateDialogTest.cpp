// The processing-date dialog of "Future Date Pick List": one at a time, OK hands the date on.
#include "feeding/ProcessingDateDialog.h"

#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace tovan;

// Both tests create dialogs through showOnce and follow their deletion through QPointer, which
// turns null once the dialog is destroyed.
class ProcessingDateDialogTest : public QObject {
    Q_OBJECT

private slots:
    void okHandsTheDateOn();
    void cancelOnlyCloses();
};

void ProcessingDateDialogTest::okHandsTheDateOn() {
    // Each callback appends here, so afterwards the list tells which one ran: the first adds the
    // chosen date, the second a null QDate.
    QList<QDate> chosen;
    QPointer<ui::ProcessingDateDialog> d =
        ui::ProcessingDateDialog::showOnce("dd/MM/yyyy", [&](const QDate& date) { chosen << date; });
    // Waits until the frameless window is on screen before its contents are checked.
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QCOMPARE(d->windowTitle(), QString("date"));
    QVERIFY(d->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(d->findChild<QLabel*>("dateLabel")->text(), QString("Select The Processing Date:"));
    auto* picker = d->findChild<QDateEdit*>("datePicker");
    QCOMPARE(picker->date(), QDate::currentDate());
    QCOMPARE(picker->displayFormat(), QString("dd/MM/yyyy"));

    // A second request brings the open one, with its own callback.
    QCOMPARE(ui::ProcessingDateDialog::showOnce("MM/dd/yyyy", [&](const QDate&) { chosen << QDate(); }),
             d.data());

    const QDate ahead = QDate::currentDate().addDays(5);
    picker->setDate(ahead);
    QTest::mouseClick(d->findChild<QPushButton*>("okBtn"), Qt::LeftButton);
    // Only the date from the first callback arrived; a call to the second would have added a null
    // QDate.
    QCOMPARE(chosen, QList<QDate>{ahead});
    QTRY_VERIFY(d.isNull()); // released on closing
    QVERIFY(!ui::ProcessingDateDialog::current());

    // The next one starts at today again.
    QPointer<ui::ProcessingDateDialog> next = ui::ProcessingDateDialog::showOnce("dd/MM/yyyy", {});
    QCOMPARE(next->date(), QDate::currentDate());
    next->close();
    QTRY_VERIFY(next.isNull());
}

void ProcessingDateDialogTest::cancelOnlyCloses() {
    bool called = false;
    QPointer<ui::ProcessingDateDialog> d =
        ui::ProcessingDateDialog::showOnce("dd/MM/yyyy", [&](const QDate&) { called = true; });
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QTest::mouseClick(d->findChild<QPushButton*>("cancelBtn"), Qt::LeftButton);
    QTRY_VERIFY(d.isNull());
    // Cancel closes and deletes the dialog without calling the callback.
    QVERIFY(!called);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ProcessingDateDialogTest)
#include "ProcessingDateDialogTest.moc"
