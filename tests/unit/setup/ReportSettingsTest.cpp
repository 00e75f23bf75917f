// This computer's copies of the report printer settings: copied from the templates at start,
// listed per computer, one choice written at a time.
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "reports/ReportGroups.h"
#include "setup/ReportSettings.h"

#include <QTest>

using namespace tovan;
using setup::ReportSettings;

namespace {

struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session = app::Session::start(folders.options(), prompter);
    store::Database& db = session->db();
    ReportSettings settings{db};

    int count(const QString& where, const QVariantList& params = {}) {
        return db.scalar("SELECT count(*) FROM reports WHERE " + where, params).toInt();
    }
    QStringList reportsOf(const QString& pc) {
        QStringList out;
        for (const auto& r : settings.rowsFor(pc))
            out << r.report;
        return out;
    }
};

} // namespace

class ReportSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void copiesEachTemplateOncePerComputer();
    void copiesWhatTheTemplateHolds();
    void onlyMissingGroupsAreAdded();
    void noTemplatesNoRows();
    void choiceWrittenAtOnce();
};

void ReportSettingsTest::copiesEachTemplateOncePerComputer() {
    Fixture f;
    const int templates = int(reports::reportGroups().size());
    QCOMPARE(f.count("Pc = ''"), templates);
    QCOMPARE(f.settings.copyTemplates("NEWPC"), templates);
    QCOMPARE(f.reportsOf("NEWPC"), reports::reportGroups());
    QCOMPARE(f.settings.copyTemplates("NEWPC"), 0); // a second start adds none
    QCOMPARE(f.count("Pc = 'NEWPC'"), templates);
    QCOMPARE(f.settings.copyTemplates("OTHER"), templates); // each computer its own
    QCOMPARE(f.count("Pc = 'NEWPC'"), templates);
    QCOMPARE(f.count("Pc = ''"), templates); // the templates stay templates
}

void ReportSettingsTest::copiesWhatTheTemplateHolds() {
    Fixture f;
    f.db.exec("DELETE FROM reports");
    f.db.exec("INSERT INTO reports (Report, Printer, Orientation, Paper, Preview, Pc, Psize) "
              "VALUES ('Charts', 'Laser', 'orLandscape', 'Letter', 'No', NULL, 9)");
    QCOMPARE(f.settings.copyTemplates("PC1"), 1); // an empty Pc may be NULL too
    QCOMPARE(f.db.rows("SELECT Report, Printer, Orientation, Paper, Preview, Pc FROM reports WHERE Pc = 'PC1'"),
             QList<QVariantList>({{"Charts", "Laser", "orLandscape", "Letter", "No", "PC1"}}));
}

void ReportSettingsTest::onlyMissingGroupsAreAdded() {
    Fixture f;
    f.db.exec("DELETE FROM reports");
    f.db.exec("INSERT INTO reports (Report, Preview, Pc) VALUES ('Charts', 'Yes', ''), ('Clutch Label', 'Yes', ''), "
              "('Charts', 'No', ''), ('Charts', 'No', 'PC1')");
    QCOMPARE(f.settings.copyTemplates("PC1"), 1); // two templates of one group make one copy
    QCOMPARE(f.reportsOf("PC1"), QStringList({"Charts", "Clutch Label"}));
    QCOMPARE(f.db.scalar("SELECT Preview FROM reports WHERE Report = 'Charts' AND Pc = 'PC1'").toString(),
             QString("No")); // the computer's own row is kept
}

void ReportSettingsTest::noTemplatesNoRows() {
    Fixture f;
    f.db.exec("DELETE FROM reports");
    QCOMPARE(f.settings.copyTemplates("PC1"), 0);
    QVERIFY(f.settings.rowsFor("PC1").isEmpty());
}

void ReportSettingsTest::choiceWrittenAtOnce() {
    Fixture f;
    f.settings.copyTemplates("PC1");
    f.settings.copyTemplates("PC2");
    const ReportSettings::Row first = f.settings.rowsFor("PC1").first();
    f.settings.set(first.rowid, ReportSettings::Choice::Orientation, "orLandscape");
    f.settings.set(first.rowid, ReportSettings::Choice::Preview, "No");
    f.settings.set(first.rowid, ReportSettings::Choice::Printer, "Office Laser");
    const ReportSettings::Row now = f.settings.rowsFor("PC1").first();
    QCOMPARE(QStringList({now.printer, now.orientation, now.preview}),
             QStringList({"Office Laser", "orLandscape", "No"}));
    // The same group of the other computer and the template keep theirs.
    QCOMPARE(f.count("Orientation = 'orLandscape'"), 1);
    // A printer name too long for the field is refused, the stored one kept.
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             f.settings.set(first.rowid, ReportSettings::Choice::Printer, QString(101, 'P')));
    QCOMPARE(f.settings.rowsFor("PC1").first().printer, QString("Office Laser"));
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(ReportSettingsTest)
#include "ReportSettingsTest.moc"
