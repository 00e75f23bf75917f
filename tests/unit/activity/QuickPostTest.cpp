// The quick-post buttons: each opens the entry on the animal with its kind chosen and the
// default date, and OK then stores that kind for that animal.
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "activity/ActivityEntry.h"
#include "activity/ActivityStore.h"
#include "activity/QuickPost.h"
#include "app/Session.h"
#include "store/Database.h"

#include <QTest>

using namespace tovan;
using activity::ActivityEntry;

namespace {

// The date handed to start; the stored records take it, and their stamps start with 20240601.
const QDate Default(2024, 6, 1);

struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    // The entry keeps these flags by reference, so pendingScannedFoodStoresAtOnce can set
    // pendingFood after construction and start still sees it.
    activity::EntryFlags flags;
    std::unique_ptr<ActivityEntry> entry;

    Fixture() {
        folders.writeHhIni("usadate");
        session = app::Session::start(folders.options(), prompter);
        // A female and a male of the same species, so the Pairing refusal can be shown on the
        // male.
        for (const auto& [id, sex] : {std::pair{"F001", "F"}, std::pair{"M001", "M"}}) {
            session->db().exec("INSERT INTO master (Id, Sex, Species) VALUES (?, ?, 'Python regius')",
                               {QString(id), QString(sex)});
            session->db().exec("INSERT INTO master2 (Id) VALUES (?)", {QString(id)});
        }
        // The entry is built after the animals exist; clearing the prompter then leaves only each
        // test's own messages.
        entry = std::make_unique<ActivityEntry>(*session, flags, prompter);
        prompter.clear();
    }
    QList<activity::ActivityRecord> records(const QString& id) {
        return activity::ActivityStore(session->db()).list(id);
    }
};

} // namespace

class QuickPostTest : public QObject {
    Q_OBJECT

private slots:
    void eachButtonStoresItsKindOnOk_data();
    void eachButtonStoresItsKindOnOk();
    void pairingRefusedForAMale();
    void pendingScannedFoodStoresAtOnce();
};

void QuickPostTest::eachButtonStoresItsKindOnOk_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("weightEnabled");
    QTest::addColumn<bool>("focusWeight");
    // Builds the usual hint text; Feed has its own shorter hint, and the Measurements button says
    // "Measurement".
    const auto today = [](const char* what) {
        return QStringLiteral("Post %1 record for this animal with today's date.").arg(QLatin1String(what));
    };
    QTest::newRow("Defecate") << "Defecate" << today("Defecate") << false << false;
    QTest::newRow("Urate") << "Urate" << today("Urate") << false << false;
    QTest::newRow("Opaque") << "Opaque" << today("Opaque") << false << false;
    QTest::newRow("Shed") << "Shed" << today("Shed") << false << false;
    QTest::newRow("Feed") << "Feed" << "Post Feed record for this animal." << true << false;
    QTest::newRow("Measurements") << "Measurements" << today("Measurement") << true << true;
    QTest::newRow("Pairing") << "Pairing" << today("Pairing") << false << false;
}

void QuickPostTest::eachButtonStoresItsKindOnOk() {
    QFETCH(QString, kind);
    QFETCH(QString, hint);
    QFETCH(bool, weightEnabled);
    QFETCH(bool, focusWeight);
    // find gives a null pointer for a kind that has no button, so the QVERIFY guards the
    // dereferences below.
    const activity::QuickPost::Button* button = activity::QuickPost::find(kind);
    QVERIFY(button);
    QCOMPARE(button->hint, hint);
    QCOMPARE(button->focusWeight, focusWeight);

    Fixture f;
    // start only opens the entry in New mode with the kind and date filled in and returns Stay;
    // nothing is stored until ok.
    QCOMPARE(activity::QuickPost::start(*f.entry, "F001", Default, kind), ActivityEntry::Outcome::Stay);
    QCOMPARE(f.entry->mode(), ActivityEntry::Mode::New);
    QCOMPARE(f.entry->form().kind, kind);
    QCOMPARE(f.entry->form().date, Default);
    QCOMPARE(f.entry->view().measurementsEnabled, weightEnabled);
    QVERIFY2(f.records("F001").isEmpty(), "the button alone stores nothing");

    // Measurements needs a weight before OK; 812 comes back as the stored weight, and the other
    // kinds store none.
    if (kind == "Measurements")
        f.entry->form().weight = "812";
    // ok stores exactly one record and reports Changed.
    QCOMPARE(f.entry->ok(), ActivityEntry::Outcome::Changed);
    const QList<activity::ActivityRecord> stored = f.records("F001");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().activity, kind);
    QCOMPARE(stored.first().date, Default);
    QVERIFY(stored.first().stamp.startsWith("20240601"));
    QCOMPARE(stored.first().weight, kind == "Measurements" ? std::optional<double>(812) : std::nullopt);
    QVERIFY(f.records("M001").isEmpty());
}

void QuickPostTest::pairingRefusedForAMale() {
    Fixture f;
    // Pairing for a male is refused at start itself: the entry closes after one prompt, and
    // nothing is stored.
    QCOMPARE(activity::QuickPost::start(*f.entry, "M001", Default, "Pairing"), ActivityEntry::Outcome::Closed);
    QCOMPARE(f.entry->mode(), ActivityEntry::Mode::Closed);
    QCOMPARE(f.prompter.shown().size(), 1);
    QVERIFY(f.records("M001").isEmpty());
}

void QuickPostTest::pendingScannedFoodStoresAtOnce() {
    Fixture f;
    f.session->db().exec("INSERT INTO fooditems (Itemname, Onhand, Value) VALUES ('Small Rat', 10, 25)");
    // With a pending scanned food, start stores at once and returns Changed without ok being
    // called.
    f.flags.pendingFood = "Small Rat";
    QCOMPARE(activity::QuickPost::start(*f.entry, "F001", Default, "Feed"), ActivityEntry::Outcome::Changed);
    const QList<activity::ActivityRecord> stored = f.records("F001");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().foodType, QString("Small Rat"));
    // The cost is 25 over 10 on hand, or 2.5 for the one item drawn, which takes the stock from 10
    // to 9.
    QCOMPARE(stored.first().totalAssociatedCost, std::optional<double>(2.5));
    QCOMPARE(f.session->db().scalar("SELECT Onhand FROM fooditems").toInt(), 9);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(QuickPostTest)
#include "QuickPostTest.moc"
