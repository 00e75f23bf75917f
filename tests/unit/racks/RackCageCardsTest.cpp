// The rack's cage cards: the shipped 4x6 and 5x7 files laid out for the animals of one rack, one
// card per animal, with the card photo's sub-report and the last feedings.
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "racks/RackPlacement.h"
#include "racks/RackReports.h"
#include "racks/RackStore.h"
#include "reports/engine/FileReportEngine.h"
#include "reports/engine/ReportError.h"
#include "reports/run/ReportJob.h"
#include "store/Database.h"

#include <QGuiApplication>
#include <QTest>

using namespace tovan;
using racks::RackReports::CardSize;

class RackCageCardsTest : public QObject {
    Q_OBJECT

private slots:
    void oneCardPerAnimalOfTheRack_data();
    void oneCardPerAnimalOfTheRack();
};

void RackCageCardsTest::oneCardPerAnimalOfTheRack_data() {
    QTest::addColumn<int>("size");
    // The card size travels as an int in the table and is cast back to CardSize when the request
    // is built.
    QTest::newRow("4x6") << int(CardSize::FourBySix);
    QTest::newRow("5x7") << int(CardSize::FiveBySeven);
}

void RackCageCardsTest::oneCardPerAnimalOfTheRack() {
    QFETCH(int, size);
    test::TestFolders folders;
    folders.writeHhIni("usadate");
    test::ScriptedPrompter prompter;
    auto session = app::Session::start(folders.options(), prompter);
    store::Database& db = session->db();
    // Four animals all named Opal; only two are placed below, and one ID holds a double quote, so
    // the page count also depends on the rack's selection matching that ID.
    for (const QString id : {"BP-1", "BP-2", "Q\"3", "Other"}) {
        db.exec("INSERT INTO master (Id, Name, Species, Sex, DOB) VALUES (?, 'Opal', 'Python regius', 'F', "
                "'2023-05-01')",
                {id});
        db.exec("INSERT INTO master2 (Id) VALUES (?)", {id});
    }
    // One feeding of 2 Mouse for BP-1, which its card should show among the last feedings.
    db.exec("INSERT INTO activity (Id, Stamp, Date, Activity, FoodType, FoodQty) VALUES "
            "('BP-1', '20240101a', '2024-01-01', 'Feed', 'Mouse', 2)");
    QVERIFY(racks::RackStore(db).create("R", 3, 1).created);
    // A second rack that stays empty, used for the no-card case at the end.
    QVERIFY(racks::RackStore(db).create("Empty", 1, 1).created);
    racks::RackPlacement place(db);
    QVERIFY(place.place("R", 1, "BP-1", prompter));
    // BP-1 in tub 1 and Q"3 in tub 3 of rack R; tub 2 stays empty, and BP-2 and Other are in no
    // rack.
    QVERIFY(place.place("R", 3, "Q\"3", prompter));

    reports::ReportJob job("rack");
    const reports::ReportRequest request = racks::RackReports::cageCards(db, "R", CardSize(size), job);
    QCOMPARE(request.job, &job);
    // The request must name the job and ask to keep the report loaded.
    QVERIFY(request.keepLoaded);
    std::unique_ptr<reports::LoadedReport> report;
    try {
        // The report file in the request is relative to the test base folder; a ReportError turns
        // into a test failure carrying its message.
        report = reports::makeFileReportEngine()->load(folders.base() + *request.reportFile);
    } catch (const reports::ReportError& e) {
        QFAIL(qPrintable(e.message()));
    }
    reports::RunInput in;
    in.db = &db;
    in.dataFolder = folders.data();
    // Switching off the report's own selection makes it use the selection lines built for the
    // rack.
    in.ownSelection = false;
    in.formulaLines = *request.selection;
    QString fault;
    // Renders and turns a ReportError into its message in fault plus an empty report, so the
    // caller can show the message through QVERIFY2.
    auto render = [&](const reports::RunInput& input) {
        try {
            return report->render(input);
        } catch (const reports::ReportError& e) {
            fault = e.message();
            return reports::RenderedReport{};
        }
    };
    const reports::RenderedReport cards = render(in);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Two pages, one card for each placed animal.
    QCOMPARE(cards.pages.size(), 2);
    QStringList texts;
    for (const reports::PageItem& item : cards.pages.first().items)
        texts << item.text;
    QVERIFY2(texts.contains("BP-1  Opal"), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains("2 Mouse"), qPrintable(texts.join('|')));

    // A rack without animals gives no card.
    in.formulaLines = *racks::RackReports::cageCards(db, "Empty", CardSize(size), job).selection;
    const reports::RenderedReport none = render(in);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Every animal is named Opal, so any item containing that name would mean a card for some
    // animal.
    int named = 0;
    for (const reports::RenderedPage& p : none.pages)
        for (const reports::PageItem& item : p.items)
            named += item.text.contains("Opal");
    QCOMPARE(named, 0);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(RackCageCardsTest)
#include "RackCageCardsTest.moc"
