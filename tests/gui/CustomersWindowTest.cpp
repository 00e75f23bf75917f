// The Customers window: a new customer, a refused close, closing saves.
#include "records/AddressBook.h"
#include "records/CustomersWindow.h"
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

// Each test gets its own folder tree and session from init(), and cleanup() drops the session
// before the folders it was started on.
class CustomersWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void customerSavedOnClose();

private:
    std::unique_ptr<test::TestFolders> m_folders;
    test::ScriptedPrompter m_prompter;
    std::unique_ptr<app::Session> m_session;
    // Runs a query on the session database and returns every row as a list of column values, so
    // whole result sets can be compared at once.
    QList<QVariantList> rows(const QString& sql) { return m_session->db().rows(sql); }
};

void CustomersWindowTest::init() {
    m_folders = std::make_unique<test::TestFolders>();
    m_session = app::Session::start(m_folders->options(), m_prompter);
    // Both tables are emptied after the session starts, so the counts checked at the end see only
    // what this test adds.
    m_session->db().exec("DELETE FROM vendor");
    m_session->db().exec("DELETE FROM customer");
    // Cleared here so that later checks of texts() hold only what the window itself asked, not
    // anything from session start.
    m_prompter.clear();
}

void CustomersWindowTest::cleanup() {
    m_session.reset();
    m_folders.reset();
}

void CustomersWindowTest::customerSavedOnClose() {
    // showOnce hands back a guarded pointer, so a deleted window turns it null instead of leaving
    // it dangling.
    QPointer<ui::CustomersWindow> w = ui::CustomersWindow::showOnce(*m_session, m_prompter);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->windowTitle(), QString("Customers"));
    auto box = [&](const char* name) { return w->findChild<QLineEdit*>(name); };
    QVERIFY(!w->findChild<QCheckBox*>("AVendor")); // no vendor kinds
    QVERIFY(!w->findChild<QWidget*>("saleControls")); // not in sale mode

    w->findChild<QAction*>("newItem")->trigger();
    // Polled, because focus reaches the Name box only once the event loop has run after the new
    // item.
    QTRY_COMPARE(QApplication::focusWidget(), box("Name"));
    QTest::keyClicks(box("Phone"), "555-0100");
    // Closing with no name is refused: the window stays with the typed phone.
    w->findChild<QAction*>("closeItem")->trigger();
    // A null pointer here would mean the refused close deleted the window anyway.
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(m_prompter.texts(), QStringList({records::AddressBook::nameRequiredMessage()}));
    QCOMPARE(box("Phone")->text(), QString("555-0100"));

    QTest::keyClicks(box("Name"), "Jo Keeper");
    w->findChild<QAction*>("closeItem")->trigger();
    QTRY_VERIFY(!w);
    // A single row shows that the first, refused close stored nothing, and the empty vendor table
    // shows that a customer is not also stored as a vendor.
    QCOMPARE(rows("SELECT Name, Phone FROM customer"), QList<QVariantList>({{"Jo Keeper", "555-0100"}}));
    QCOMPARE(rows("SELECT count(*) FROM vendor"), QList<QVariantList>({{0}}));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(CustomersWindowTest)
#include "CustomersWindowTest.moc"
