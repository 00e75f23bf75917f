// Selling an animal: "Sold Animal" opens the customers window with the sale controls, and
// "Complete Sale" saves the animal with the price, date and customer.
#include "FrameFixture.h"
#include "records/CustomersWindow.h"
#include "records/VendorsWindow.h"
#include "OpenPreviews.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace tovan;
using test::closePreviews;
using test::previews;

// Each slot runs on a fresh fixture made by init, and cleanup deletes any customers, vendors or
// preview windows still open, so none carry into the next test.
class AnimalSaleTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void completeSale_data();
    void completeSale();
    void customersMenuOutsideSaleMode();
    void refusedPriceKeepsSaleOpen();
    void vendorListFromTheVendorsWindow();

private:
    // Held by pointer so init can build it anew before each test and cleanup can destroy it after
    // the windows are deleted.
    std::unique_ptr<test::FrameFixture> f;
    // Triggers Sold Animal and returns the customers window through a QPointer, which turns null
    // once the window is deleted; it is null if no window came up, and an unexposed window only
    // logs a warning.
    QPointer<ui::CustomersWindow> openSale();
};

void AnimalSaleTest::init() {
    f = std::make_unique<test::FrameFixture>();
    // With the table emptied first, Jo Keeper is the only customer, the one every completed sale
    // is expected to record.
    f->db().exec("DELETE FROM customer");
    f->add({.id = "B7", .name = "Bella"});
    f->db().exec("UPDATE master SET CommonName = 'Ball Python' WHERE Id = 'B7'");
    f->db().exec("INSERT INTO customer (Name) VALUES ('Jo Keeper')");
    f->open();
    // Clears the prompts raised while opening, so each test's prompter checks see only its own
    // messages.
    f->prompter.clear();
}

void AnimalSaleTest::cleanup() {
    if (ui::CustomersWindow* w = ui::CustomersWindow::current())
        delete w;
    if (ui::VendorsWindow* w = ui::VendorsWindow::current())
        delete w;
    qDeleteAll(previews());
    // The fixture goes last, after the windows above are deleted.
    f.reset();
}

QPointer<ui::CustomersWindow> AnimalSaleTest::openSale() {
    f->action("SoldAnimal1")->trigger();
    QPointer<ui::CustomersWindow> w = ui::CustomersWindow::current();
    if (w && !QTest::qWaitForWindowExposed(w))
        qWarning("customers window not shown");
    return w;
}

void AnimalSaleTest::completeSale_data() {
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("sold");
    // Two rows: 125.50 is stored as 125.5 and marks the animal sold, while an empty price leaves
    // Sold false and SoldPrice null but still saves the customer and date.
    QTest::newRow("with a price the animal is sold") << "125.50" << true;
    QTest::newRow("an empty price still records the customer") << "" << false;
}

void AnimalSaleTest::completeSale() {
    QFETCH(QString, price);
    QFETCH(bool, sold);
    QPointer<ui::CustomersWindow> w = openSale();
    QVERIFY(w);
    QVERIFY(f->session->flags().saleMode);
    QCOMPARE(w->findChild<QLabel*>("saleAnimal")->text(), QString("Animal B7 Bella Ball Python"));

    auto* priceBox = w->findChild<QLineEdit*>("sellingPrice");
    priceBox->clear();
    QTest::keyClicks(priceBox, price);
    // The date picker takes its date from the prompter, so the answer is queued before the click;
    // the box then shows it as month/day/year.
    f->prompter.answer(QDate(2026, 11, 3));
    w->findChild<QToolButton*>("saleDatePicker")->click();
    QCOMPARE(w->findChild<QLineEdit*>("saleDate")->text(), QString("11/03/2026"));

    if (sold)
        f->prompter.answerNo(); // the rack question a sold animal brings
    w->findChild<QPushButton*>("completeSale")->click();
    // Completing the sale deletes the window, which nulls the QPointer.
    QTRY_VERIFY(!w);
    QCOMPARE(f->prompter.pending(), 0);
    QVERIFY(!f->session->flags().saleMode);
    QCOMPARE(f->one("SELECT Sold FROM master WHERE Id = 'B7'").toBool(), sold);
    QCOMPARE(f->one("SELECT soldto FROM master WHERE Id = 'B7'").toString(), QString("Jo Keeper"));
    // The stored DateOut is year-month-day, unlike the 11/03/2026 shown in the box.
    QCOMPARE(f->one("SELECT DateOut FROM master2 WHERE Id = 'B7'").toString(), QString("2026-11-03"));
    QCOMPARE(f->one("SELECT SoldPrice FROM master2 WHERE Id = 'B7'"),
             sold ? QVariant(125.5) : QVariant());
    // The main window shows the sale at once.
    QCOMPARE(f->field("SoldPrice").isEmpty(), !sold);
    // The receipt of exactly this animal, to a preview (no reports.db row says otherwise).
    const QList<ui::PreviewWindow*> shown = previews();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first()->report().sourcePath.endsWith("Reports/rcpt.rpt"));
    const QString text = test::pageText(shown.first()->report());
    QVERIFY2(text.contains("B7") && text.contains("Jo Keeper"), qPrintable(text));
}

void AnimalSaleTest::vendorListFromTheVendorsWindow() {
    f->db().exec("INSERT INTO vendor (Name, City, AVendor) VALUES ('Apex Reptiles', 'Tulsa', 1)");
    f->action("Vendors1")->trigger();
    QPointer<ui::VendorsWindow> w = ui::VendorsWindow::current();
    QVERIFY(w);
    auto* view = w->findChild<QPushButton*>("viewListButton");
    QVERIFY(view->isEnabled());
    view->click();
    const QList<ui::PreviewWindow*> shown = previews();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first()->report().sourcePath.endsWith("Reports/vendorlisting.rpt"));
    QVERIFY(test::pageText(shown.first()->report()).contains("Apex Reptiles"));
    // Opened over the vendors window, which holds the main window: the keeper can use it.
    QCOMPARE(shown.first()->parentWidget(), w.data());
    QVERIFY(!shown.first()->isMaximized());
}

void AnimalSaleTest::customersMenuOutsideSaleMode() {
    f->action("Customers1")->trigger();
    QPointer<ui::CustomersWindow> w = ui::CustomersWindow::current();
    QVERIFY(w);
    // Opened from the Customers menu, the window has no saleControls child.
    QVERIFY(!w->findChild<QWidget*>("saleControls"));
    // "Sold Animal" while the window is open brings the sale controls into it.
    f->action("SoldAnimal1")->trigger();
    // The same window is reused, not a second one.
    QCOMPARE(ui::CustomersWindow::current(), w.data());
    QVERIFY(w->findChild<QWidget*>("saleControls"));
}

void AnimalSaleTest::refusedPriceKeepsSaleOpen() {
    QPointer<ui::CustomersWindow> w = openSale();
    QVERIFY(w);
    auto* dateBox = w->findChild<QLineEdit*>("saleDate");
    // Month 31 does not parse, so Complete Sale must stop before writing anything.
    dateBox->setText("31/31/2026"); // not a date
    w->findChild<QPushButton*>("completeSale")->click();
    QVERIFY(w);
    QVERIFY(f->session->flags().saleMode);
    // Exactly one message, a warning; sale mode stays on and soldto stays null.
    QCOMPARE(f->prompter.shown().size(), 1);
    QVERIFY(f->prompter.shown().first().startsWith("warning: "));
    QCOMPARE(f->one("SELECT soldto FROM master WHERE Id = 'B7'"), QVariant());
}

#include "TestMain.h"
TOVAN_TEST_MAIN(AnimalSaleTest)
#include "AnimalSaleTest.moc"
