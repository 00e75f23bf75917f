// The Vendors window: adding a vendor, a refused save, deleting without a question, cancelling.
#include "records/AddressBook.h"
#include "records/VendorsWindow.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace tovan;

// init and cleanup give each test its own folders and session, so vendor rows never carry from one
// test to the next.
class VendorsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addAndDeleteVendor();

private:
    // Held by unique_ptr so cleanup can destroy the session before the folders its options came
    // from.
    std::unique_ptr<test::TestFolders> m_folders;
    test::ScriptedPrompter m_prompter;
    std::unique_ptr<app::Session> m_session;
    // Each result row comes back as a QVariantList; a NULL column is an invalid QVariant, as the
    // expected rows below use.
    QList<QVariantList> rows(const QString& sql) { return m_session->db().rows(sql); }
};

void VendorsWindowTest::init() {
    m_folders = std::make_unique<test::TestFolders>();
    m_session = app::Session::start(m_folders->options(), m_prompter);
    // The vendor and customer tables are emptied, then one animal vendor is added, so the window
    // opens on a known record.
    m_session->db().exec("DELETE FROM vendor");
    m_session->db().exec("DELETE FROM customer");
    m_session->db().exec("INSERT INTO vendor (Name, AVendor) VALUES ('Ball Barn', 1)");
    // Clearing the prompter keeps any text from starting the session out of the message check
    // below.
    m_prompter.clear();
}

void VendorsWindowTest::cleanup() {
    m_session.reset();
    m_folders.reset();
}

void VendorsWindowTest::addAndDeleteVendor() {
    // A second showOnce returns the same window instead of opening another.
    QPointer<ui::VendorsWindow> w = ui::VendorsWindow::showOnce(*m_session, m_prompter);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(ui::VendorsWindow::showOnce(*m_session, m_prompter), w.data());
    QCOMPARE(w->windowTitle(), QString("Vendors"));
    QCOMPARE(w->findChild<QLabel*>("note")->text(), ui::VendorsWindow::note());
    auto button = [&](const char* name) { return w->findChild<QPushButton*>(name); };
    auto box = [&](const char* name) { return w->findChild<QLineEdit*>(name); };
    QCOMPARE(box("Name")->text(), QString("Ball Barn"));
    QVERIFY(w->findChild<QCheckBox*>("AVendor")->isChecked());
    // Save stays disabled while an unchanged record is only browsed.
    QVERIFY(!button("saveButton")->isEnabled());
    // Without a main window runs have nowhere to go: the listing cannot be asked for.
    QVERIFY(!button("viewListButton")->isEnabled());

    // New without a name is refused and keeps what was typed.
    QTest::mouseClick(button("newButton"), Qt::LeftButton);
    // QTRY because focus may reach Name only after pending events run.
    QTRY_COMPARE(QApplication::focusWidget(), box("Name"));
    QVERIFY(box("Name")->text().isEmpty());
    QTest::keyClicks(box("City"), "Tulsa");
    // A new vendor starts unchecked; this click turns AVendor on, which is why the saved row has
    // AVendor 1.
    QTest::mouseClick(w->findChild<QCheckBox*>("AVendor"), Qt::LeftButton);
    QTest::mouseClick(button("saveButton"), Qt::LeftButton);
    // The refused save shows exactly one message, and the typed City survives it with Save still
    // enabled.
    QCOMPARE(m_prompter.texts(), QStringList({records::AddressBook::nameRequiredMessage()}));
    QCOMPARE(box("City")->text(), QString("Tulsa"));
    QVERIFY(button("saveButton")->isEnabled());
    QTest::keyClicks(box("Name"), "Apex Reptiles");
    QTest::keyClicks(box("State"), "OKLA"); // stops at the field's two characters
    QTest::mouseClick(button("saveButton"), Qt::LeftButton);
    QVERIFY(!button("saveButton")->isEnabled());
    // Fields never written stay NULL: FVendor on both rows, and City and State on Ball Barn.
    QCOMPARE(rows("SELECT Name, City, State, AVendor, FVendor FROM vendor ORDER BY rowid"),
             QList<QVariantList>({{"Ball Barn", QVariant(), QVariant(), 1, QVariant()},
                                  {"Apex Reptiles", "Tulsa", "OK", 1, QVariant()}}));
    // The animal vendor names come back sorted, Apex Reptiles before Ball Barn.
    QCOMPARE(records::AddressBook::animalVendorNames(m_session->db()), QStringList({"Apex Reptiles", "Ball Barn"}));

    // Delete in the File menu asks nothing; the first vendor is shown again.
    QTest::mouseClick(w->findChild<QAbstractButton*>("firstButton"), Qt::LeftButton);
    QCOMPARE(box("Name")->text(), QString("Ball Barn"));
    // Nothing is scripted on the prompter before the delete, and none remains pending afterwards;
    // the window moves on to the one remaining vendor.
    w->findChild<QAction*>("deleteItem")->trigger();
    QCOMPARE(rows("SELECT Name FROM vendor"), QList<QVariantList>({{"Apex Reptiles"}}));
    QCOMPARE(box("Name")->text(), QString("Apex Reptiles"));
    QCOMPARE(m_prompter.pending(), 0);

    // Cancel reads the stored record again.
    QTest::keyClicks(box("Name"), " Two");
    // The typed " Two" is discarded and the stored name is read back.
    w->findChild<QAction*>("cancelItem")->trigger();
    QCOMPARE(box("Name")->text(), QString("Apex Reptiles"));
    w->close();
    // The window deletes itself on closing, which nulls the QPointer.
    QTRY_VERIFY(!w);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(VendorsWindowTest)
#include "VendorsWindowTest.moc"
