// Vendors and customers as their windows edit them, and the animal vendor names for the menu.
#include "records/AddressBook.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "store/StoreError.h"

#include <QTest>

using namespace tovan;
using records::AddressBook;

class AddressBookTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void animalVendorNames();
    void newRecordNeedsName();
    void refusedValueKeepsRecord();
    void removeCurrent();
    void customersAreTheirOwnTable();

private:
    std::unique_ptr<test::TestFolders> m_folders;
    test::ScriptedPrompter m_prompter;
    std::unique_ptr<app::Session> m_session;
    store::Database& db() { return m_session->db(); }
    // Builds the SQL by splicing the table name into the text, so it is only handed fixed table
    // names such as "vendor".
    int count(const QString& table) { return db().scalar("SELECT count(*) FROM " + table).toInt(); }
};

// Each test gets fresh folders and a new session, and both tables are emptied so every count and
// order below depends only on the rows the test itself inserts.
void AddressBookTest::init() {
    m_folders = std::make_unique<test::TestFolders>();
    m_session = app::Session::start(m_folders->options(), m_prompter);
    db().exec("DELETE FROM vendor");
    db().exec("DELETE FROM customer");
}

// The session is reset before the folders, so it is torn down while the folders it was started
// from still exist.
void AddressBookTest::cleanup() {
    m_session.reset();
    m_folders.reset();
}

void AddressBookTest::animalVendorNames() {
    QVERIFY(AddressBook::animalVendorNames(db()).isEmpty());
    // Name, AVendor (NULL: never set), FVendor.
    const QList<QVariantList> vendors = {{"zoo Imports", true, false}, {"Feeder Farm", false, true},
                                         {"Ball Barn", true, true},    {"Unset Kinds", QVariant(), true},
                                         {"apex Reptiles", true, false}};
    for (const QVariantList& v : vendors)
        db().exec("INSERT INTO vendor (Name, AVendor, FVendor) VALUES (?, ?, ?)", v);
    // Only rows whose AVendor is true are listed: Feeder Farm (false) and Unset Kinds (NULL) drop
    // out. The order ignores case: byte order would put "Ball Barn" before "apex Reptiles", but
    // the expected list puts "apex" first.
    QCOMPARE(AddressBook::animalVendorNames(db()), QStringList({"apex Reptiles", "Ball Barn", "zoo Imports"}));
}

void AddressBookTest::newRecordNeedsName() {
    AddressBook book(db(), AddressBook::Kind::Vendors);
    QVERIFY(book.isEmpty());
    book.startNew();
    book.setText("City", "Tulsa");
    book.setFlag("AVendor", true);
    try {
        // Saving a new record with City and AVendor set but no Name must throw StoreError carrying
        // nameRequiredMessage().
        book.save();
        QFAIL("saved without a name");
    } catch (const store::StoreError& e) {
        QCOMPARE(e.message(), AddressBook::nameRequiredMessage());
    }
    // Nothing typed is lost: the name can still be given.
    QVERIFY(book.inserting());
    QCOMPARE(book.text("City"), QString("Tulsa"));
    book.setText("Name", "Ball Barn");
    book.save();
    QVERIFY(!book.editing());
    // setFlag(true) is stored as 1 in the AVendor column.
    QCOMPARE(db().rows("SELECT Name, City, AVendor FROM vendor"),
             QList<QVariantList>({{"Ball Barn", "Tulsa", 1}}));
    QCOMPARE(AddressBook::animalVendorNames(db()), QStringList({"Ball Barn"}));
}

void AddressBookTest::refusedValueKeepsRecord() {
    db().exec("INSERT INTO vendor (Name, State) VALUES ('Ball Barn', 'OK')");
    AddressBook book(db(), AddressBook::Kind::Vendors);
    QCOMPARE(book.width("State"), 2);
    // State is two characters wide, so the three-character "OKL" is refused with StoreError and
    // the field keeps "OK".
    QVERIFY_THROWS_EXCEPTION(store::StoreError, book.setText("State", "OKL"));
    QCOMPARE(book.text("State"), QString("OK"));
    // Typing starts the edit; Cancel reads the stored record again.
    book.setText("Name", "Changed");
    QVERIFY(book.editing());
    book.cancel();
    QVERIFY(!book.editing());
    QCOMPARE(book.text("Name"), QString("Ball Barn"));
    QCOMPARE(db().scalar("SELECT Name FROM vendor").toString(), QString("Ball Barn"));
}

void AddressBookTest::removeCurrent() {
    for (const char* name : {"A", "B", "C"})
        db().exec("INSERT INTO vendor (Name) VALUES (?)", {QString(name)});
    AddressBook book(db(), AddressBook::Kind::Vendors);
    // next() moves from A to B; removing B deletes its row and leaves C as the current record.
    book.next();
    book.removeCurrent();
    QCOMPARE(db().rows("SELECT Name FROM vendor ORDER BY rowid"), QList<QVariantList>({{"A"}, {"C"}}));
    QCOMPARE(book.text("Name"), QString("C"));

    // A new record not yet saved is only dropped.
    book.startNew();
    book.setText("Name", "D");
    // The unsaved "D" is dropped without touching the table, so the count stays at 2 and the book
    // leaves editing.
    book.removeCurrent();
    QVERIFY(!book.editing());
    QCOMPARE(count("vendor"), 2);

    // These two removals delete the two remaining stored rows, A and C.
    book.removeCurrent();
    book.removeCurrent();
    QVERIFY(book.isEmpty());
    book.removeCurrent(); // nothing left: nothing happens
    QCOMPARE(count("vendor"), 0);
}

void AddressBookTest::customersAreTheirOwnTable() {
    AddressBook book(db(), AddressBook::Kind::Customers);
    // The customer record has no AVendor field, so its width is 0.
    QCOMPARE(book.width("AVendor"), 0);
    book.startNew();
    book.setText("Name", "Jo Keeper");
    // Starting another posts the first.
    book.startNew();
    book.setText("Name", "Sam Buyer");
    book.save();
    QCOMPARE(db().rows("SELECT Name FROM customer ORDER BY rowid"),
             QList<QVariantList>({{"Jo Keeper"}, {"Sam Buyer"}}));
    QCOMPARE(count("vendor"), 0);
    QCOMPARE(book.count(), 2);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(AddressBookTest)
#include "AddressBookTest.moc"
