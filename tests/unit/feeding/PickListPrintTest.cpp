// Two workstations on one data folder printing pick lists: feedpick.db is shared, yet each printed
// list holds exactly the rows its own build made.
#include "RecordingOutputs.h"
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "feeding/PickListPrint.h"
#include "reports/engine/FileReportEngine.h"
#include "reports/run/ReportJobs.h"
#include "reports/run/ReportRunner.h"
#include "store/Database.h"
#include "store/StoreError.h"

#include <QTest>

using namespace tovan;
using feeding::PickListKind;
using Outcome = reports::ReportRunner::Outcome;

namespace {

using Moment = std::shared_ptr<std::function<void()>>;

// The program's engine with a moment inside every render, before the tables are read, where the
// test lets the other workstation act.
class InterruptedReport : public reports::LoadedReport {
public:
    InterruptedReport(std::unique_ptr<reports::LoadedReport> report, Moment moment)
        : m_report(std::move(report)), m_moment(std::move(moment)) {}
    QString path() const override { return m_report->path(); }
    QList<reports::ParameterDefinition> parameters() const override { return m_report->parameters(); }
    int subreportCount() const override { return m_report->subreportCount(); }
    reports::RenderedReport render(const reports::RunInput& input) const override {
        if (*m_moment)
            (*m_moment)();
        return m_report->render(input);
    }

private:
    std::unique_ptr<reports::LoadedReport> m_report;
    Moment m_moment;
};

class InterruptedEngine : public reports::ReportEngine {
public:
    explicit InterruptedEngine(Moment moment) : m_moment(std::move(moment)) {}
    std::unique_ptr<reports::LoadedReport> load(const QString& fullPath) const override {
        return std::make_unique<InterruptedReport>(m_engine->load(fullPath), m_moment);
    }

private:
    std::unique_ptr<reports::ReportEngine> m_engine = reports::makeFileReportEngine();
    Moment m_moment;
};

// One workstation: its own session (its own connection to the store) and report runner.
struct Workstation {
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;
    test::RecordingOutputs outputs;
    Moment duringRender = std::make_shared<std::function<void()>>();
    std::unique_ptr<reports::ReportRunner> runner;

    explicit Workstation(const test::TestFolders& folders) {
        session = app::Session::start(folders.options(), prompter);
        runner = std::make_unique<reports::ReportRunner>(session->db(), session->folders(), session->computerName(),
                                                         session->reportJobs().general(),
                                                         std::make_unique<InterruptedEngine>(duringRender));
        runner->setOutputs(&outputs);
    }
    store::Database& db() { return session->db(); }
    Outcome print(PickListKind kind, const QDateTime& listDate) {
        return runner->run(feeding::PickListPrint::request(*session, kind, listDate));
    }
    // What the last preview shows in the days-since column (the interval column reads "14 d").
    QStringList daysShown() {
        QStringList out;
        for (const reports::RenderedPage& page : outputs.previews.last().report.pages)
            for (const reports::PageItem& item : page.items)
                if (item.kind == reports::PageItem::Kind::Text && item.text.endsWith(" d") && item.text != "14 d")
                    out << item.text;
        return out;
    }
};

} // namespace

class PickListPrintTest : public QObject {
    Q_OBJECT

private slots:
    void aBuildWhilePrintingCannotMixItsRowsIn();
    void aFailedBuildEndsThePrintWithItsMessage();
};

void PickListPrintTest::aBuildWhilePrintingCannotMixItsRowsIn() {
    test::TestFolders folders;
    folders.writeHhIni("usadate");
    Workstation a(folders), b(folders);
    const QDate today = QDate::currentDate();
    for (const auto& [id, fedDaysAgo] : {std::pair{QString("BP-1"), 3}, std::pair{QString("BP-2"), 10}}) {
        a.db().exec("INSERT INTO master (Id, Name, Species, Sold, Dead, Inactive) VALUES (?, ?, 'Python regius', 0, 0, 0)",
                    {id, QString("Name of " + id)});
        a.db().exec("INSERT INTO master2 (Id, FeedingInterval) VALUES (?, 14)", {id});
        a.db().exec("INSERT INTO activity (Id, Date, Activity, FoodType, FoodState, FoodQty, Regurge, FoodRefused, "
                    "Stamp) VALUES (?, ?, 'Feed', 'Small Rat', 'FT', 1, 0, 0, ?)",
                    {id, today.addDays(-fedDaysAgo).toString(Qt::ISODate), QString("20260101 " + id)});
    }
    const QDateTime now = QDateTime::currentDateTime();

    // While A prints today's list, B tries to build a list for a month ahead. B must wait for A's
    // print to end (here it gives up at once); it must never slip its rows under A's report.
    QString bDuringA = "not tried";
    *a.duringRender = [&] {
        b.db().exec("PRAGMA busy_timeout = 50");
        try {
            feeding::PickListBuilder(b.db()).build(PickListKind::Future, b.session->collectionFilter(), now.addDays(30));
            bDuringA = "built";
        } catch (const store::StoreError& e) {
            bDuringA = e.kind() == store::StoreError::Kind::Busy ? "waits" : e.message();
        }
    };
    QCOMPARE(a.print(PickListKind::Today, now), Outcome::Done);
    *a.duringRender = {};
    QCOMPARE(bDuringA, QString("waits"));
    QCOMPARE(a.outputs.scripted().shown(), QStringList());
    QCOMPARE(a.daysShown(), (QStringList{"3 d", "10 d"}));
    QCOMPARE(a.db().rows("SELECT Id, Daydiff FROM feedpick ORDER BY Id"),
             QList<QVariantList>({{"BP-1", 3}, {"BP-2", 10}}));

    // Once A is done, B prints its own list, and A's next print is its own again.
    b.db().exec("PRAGMA busy_timeout = 10000");
    QCOMPARE(b.print(PickListKind::Future, now.addDays(30)), Outcome::Done);
    QCOMPARE(b.daysShown(), (QStringList{"33 d", "40 d"}));
    *b.duringRender = [&] {
        a.db().exec("PRAGMA busy_timeout = 50");
        QVERIFY_THROWS_EXCEPTION(store::StoreError, feeding::PickListBuilder(a.db()).build(
                                                        PickListKind::Today, a.session->collectionFilter(), now));
    };
    QCOMPARE(b.print(PickListKind::Future, now.addDays(5)), Outcome::Done);
    QCOMPARE(b.daysShown(), (QStringList{"8 d", "15 d"}));
}

void PickListPrintTest::aFailedBuildEndsThePrintWithItsMessage() {
    test::TestFolders folders;
    Workstation a(folders), b(folders);
    a.db().exec("INSERT INTO feedpick (Id, Daydiff, Interval) VALUES ('kept', 1, 14)");
    // Another workstation holds the store for writing: the build cannot start.
    a.db().exec("PRAGMA busy_timeout = 50");
    b.db().exec("BEGIN IMMEDIATE");
    QCOMPARE(a.print(PickListKind::Today, QDateTime::currentDateTime()), Outcome::Failed);
    b.db().exec("ROLLBACK");
    QVERIFY(a.outputs.previews.isEmpty());
    QCOMPARE(a.outputs.scripted().shown().size(), 1);
    QVERIFY2(a.outputs.scripted().shown().first().contains("in use by another workstation"),
             qPrintable(a.outputs.scripted().shown().first()));
    QCOMPARE(a.outputs.busyLog.last(), false);
    QCOMPARE(a.db().scalar("SELECT group_concat(Id) FROM feedpick").toString(), QString("kept"));
}

#include "TestMain.h"
TOVAN_TEST_MAIN(PickListPrintTest)
#include "PickListPrintTest.moc"
