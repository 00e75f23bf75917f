// The species list editor: navigating and editing species rows, the morph list, record mode.
#include "records/SpeciesListWindow.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace tovan;

namespace {

// Uses its own folders and session, with species emptied and refilled: two species, three morphs
// and one Corn Snake animal in master.
struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    QPointer<ui::SpeciesListWindow> w;

    Fixture() {
        folders.writeHhIni();
        session = app::Session::start(folders.options(), prompter);
        auto& db = session->db();
        db.exec("DELETE FROM species");
        db.exec("DELETE FROM morph");
        // The shared morph code series starts at 12, so the first morph added gets code 00012.
        db.exec("UPDATE usersetup SET nextmorphcode = '12'");
        for (const auto& [common, species] : {std::pair{"Milk Snake", "Lampropeltis triangulum"},
                                              std::pair{"Corn Snake", "Elaphe guttata"}})
            db.exec("INSERT INTO species (CommonName, Species) VALUES (?, ?)", {common, species});
        for (const auto& [common, morph] : {std::pair{"Corn Snake", "Snow"}, std::pair{"Corn Snake", "Amel"},
                                            std::pair{"Milk Snake", "Albino"}})
            db.exec("INSERT INTO morph (CommonName, Morph) VALUES (?, ?)", {common, morph});
        // This animal is what the rename question asks about.
        db.exec("INSERT INTO master (Id, CommonName, Species) VALUES ('A1', 'Corn Snake', 'Elaphe guttata')");
    }
    // The window may already have closed itself, leaving the QPointer null; otherwise it is
    // deleted here.
    ~Fixture() {
        if (w)
            delete w.data();
    }
    // A common name opens the window in record mode, limited to that species; without one every
    // species is listed.
    void open(std::optional<QString> recordCommonName = std::nullopt) {
        w = ui::SpeciesListWindow::showOnce(*session, prompter, std::move(recordCommonName));
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("editor not shown");
    }
    // Returns null for a wrong name or type; callers do not check.
    template <typename T = QWidget> T* get(const char* name) { return w->findChild<T*>(name); }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    QString field(const char* name) { return get<QLineEdit>(name)->text(); }
    QStringList commonNames() {
        auto* grid = get<QTableWidget>("speciesGrid");
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r)
            out << grid->item(r, 0)->text();
        return out;
    }
    QStringList morphs() {
        auto* list = get<QListWidget>("morphList");
        QStringList out;
        for (int r = 0; r < list->count(); ++r)
            out << list->item(r)->text();
        return out;
    }
    // The item is clicked first to select it, then double-clicked at the centre of its rectangle.
    void doubleClickMorph(int row) {
        auto* list = get<QListWidget>("morphList");
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    QVariant one(const QString& sql) { return session->db().scalar(sql); }
};

} // namespace

class SpeciesListWindowTest : public QObject {
    Q_OBJECT

private slots:
    void editSpeciesAndMorphs();
    void recordModePicksAMorph();
};

void SpeciesListWindowTest::editSpeciesAndMorphs() {
    Fixture f;
    f.open();
    QCOMPARE(f.w->windowTitle(), QString("Edit Species List"));
    // showOnce returns the window already open rather than making another.
    QCOMPARE(ui::SpeciesListWindow::showOnce(*f.session, f.prompter), f.w.data());
    // The grid lists common names sorted, so Corn Snake is first and is the current row.
    QCOMPARE(f.commonNames(), QStringList({"Corn Snake", "Milk Snake"}));
    QCOMPARE(f.field("Species"), QString("Elaphe guttata"));
    // The morph list is sorted and holds only the current species' morphs.
    QCOMPARE(f.morphs(), QStringList({"Amel", "Snow"}));
    f.click("nextButton");
    QCOMPARE(f.field("CommonName"), QString("Milk Snake"));
    QCOMPARE(f.morphs(), QStringList({"Albino"}));
    f.click("firstButton");

    // Add: code from the shared series, box cleared; an empty box adds nothing.
    QTest::keyClicks(f.get<QLineEdit>("morphBox"), "Hypo");
    f.click("addMorphButton");
    QCOMPARE(f.morphs(), QStringList({"Amel", "Hypo", "Snow"}));
    QVERIFY(f.field("morphBox").isEmpty());
    // The code is the series value 12 written as five digits.
    QCOMPARE(f.one("SELECT Code FROM morph WHERE Morph = 'Hypo'").toString(), QString("00012"));
    f.click("addMorphButton");
    // Three seeded morphs plus Hypo, so the empty add inserted nothing.
    QCOMPARE(f.one("SELECT count(*) FROM morph").toInt(), 4);

    // Double-clicking outside record mode picks nothing.
    QSignalSpy chosen(f.w.data(), &ui::SpeciesListWindow::morphChosen);
    f.doubleClickMorph(0);
    QCOMPARE(chosen.size(), 0);
    QVERIFY(f.w->isVisible());

    // Delete removes the selected morph without a question.
    f.get<QListWidget>("morphList")->setCurrentRow(2);
    f.click("deleteMorphButton");
    QCOMPARE(f.morphs(), QStringList({"Amel", "Hypo"}));

    // A bad number is refused with a message and the typed values stay.
    auto* common = f.get<QLineEdit>("CommonName");
    common->selectAll();
    QTest::keyClicks(common, "Red Rat Snake");
    // The letter o makes the number invalid.
    QTest::keyClicks(f.get<QLineEdit>("IncubationDays"), "6o");
    QCOMPARE(f.w->mode(), ui::SpeciesListWindow::Mode::Edit);
    f.click("postButton");
    QCOMPARE(f.prompter.texts(), QStringList{"\"IncubationDays\" must be a whole number or empty."});
    QCOMPARE(f.field("CommonName"), QString("Red Rat Snake"));
    QCOMPARE(f.field("IncubationDays"), QString("6o"));
    f.click("nextButton"); // moving first posts, which is refused again
    QCOMPARE(f.field("CommonName"), QString("Red Rat Snake"));

    // Posting the rename moves the morphs; No leaves the animals alone.
    f.prompter.clear();
    f.get<QLineEdit>("IncubationDays")->clear();
    QTest::keyClicks(f.get<QLineEdit>("IncubationDays"), "60");
    // No answers the rename question that the post asks below.
    f.prompter.answerNo();
    f.click("postButton");
    QCOMPARE(f.prompter.texts(), QStringList{"Update existing animal master records that match Corn Snake and "
                                             "Elaphe guttata to Red Rat Snake and Elaphe guttata?"});
    QCOMPARE(f.w->mode(), ui::SpeciesListWindow::Mode::Browse);
    // The renamed species takes its place in the sorted list.
    QCOMPARE(f.commonNames(), QStringList({"Milk Snake", "Red Rat Snake"}));
    QCOMPARE(f.field("CommonName"), QString("Red Rat Snake"));
    QCOMPARE(f.morphs(), QStringList({"Amel", "Hypo"}));
    // Having answered No, the animal keeps the old common name.
    QCOMPARE(f.one("SELECT CommonName FROM master").toString(), QString("Corn Snake"));

    // Insert and Post add a row; Delete removes the current one without a question.
    f.click("insertButton");
    QVERIFY(f.field("CommonName").isEmpty());
    QVERIFY(f.morphs().isEmpty());
    QTest::keyClicks(f.get<QLineEdit>("CommonName"), "Ball Python");
    QTest::keyClicks(f.get<QLineEdit>("ClutchPrefix"), "BP");
    f.click("postButton");
    QCOMPARE(f.commonNames(), QStringList({"Ball Python", "Milk Snake", "Red Rat Snake"}));
    QCOMPARE(f.field("ClutchPrefix"), QString("BP"));
    f.click("deleteButton");
    QCOMPARE(f.commonNames(), QStringList({"Milk Snake", "Red Rat Snake"}));
    QCOMPARE(f.prompter.texts().size(), 1); // only the rename question

    f.w->close();
    // The window is deleted after closing, so the check waits for the pointer to clear.
    QTRY_VERIFY(f.w.isNull());
}

void SpeciesListWindowTest::recordModePicksAMorph() {
    Fixture f;
    // Record mode for Corn Snake lists only that species.
    f.open(QString("Corn Snake"));
    QVERIFY(f.w->recordMode());
    QCOMPARE(f.commonNames(), QStringList({"Corn Snake"}));
    QCOMPARE(f.morphs(), QStringList({"Amel", "Snow"}));
    QSignalSpy chosen(f.w.data(), &ui::SpeciesListWindow::morphChosen);
    // Row 1 of the sorted morph list is Snow.
    f.doubleClickMorph(1);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toString(), QString("Snow"));
    // After the choice the window closes and is deleted.
    QTRY_VERIFY(f.w.isNull());

    // Opened again from the menu: every common name.
    f.open();
    QVERIFY(!f.w->recordMode());
    QCOMPARE(f.commonNames(), QStringList({"Corn Snake", "Milk Snake"}));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(SpeciesListWindowTest)
#include "SpeciesListWindowTest.moc"
