// File > "Import Older Data Folder…" and the first start's import: the older data comes into a
// new data folder with a bar per table and a summary, the open data folder left as it is; the
// keeper may open the new one at once. Set TOVAN_SCREENSHOTS to a folder to keep the windows'
// pictures.
#include "FrameFixture.h"
#include "ParadoxFixture.h"
#include "TestPictures.h"
#include "app/LegacyImportProgress.h"
#include "app/LegacyImportSummary.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace tovan;
using test::FrameFixture;

namespace {

enum SourceKind { ItsFolder = 0, BackupFile = 1, NoSource = 2 };

void keepShot(QWidget* w, const QString& name) {
    const QString folder = qEnvironmentVariable("TOVAN_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    w->grab().save(folder + "/" + name + ".png");
}

// Three tables of an older folder: animals with a memo past its place in the row, their photo in
// a graphic field, a few activities; and a settings file.
QByteArray writeOlderFolder(const QString& folder) {
    QDir().mkpath(folder);
    const QByteArray photo = test::pictureBytes(64, 48, "PNG");
    test::writeParadoxTable(QString(folder + "Master.db"),
                            {{"Id", 'A', 20}, {"Name", 'A', 30}, {"Notes", 'M', 20}, {"DOB", 'D'}, {"Sold", 'L'}},
                            {{"B1", "Crème ½", QString(QString("Eats well. ") + QString(200, 'x')), QDate(2019, 5, 1), false},
                             {"B2", "Rex", QVariant(), QVariant(), true}});
    test::writeParadoxTable(QString(folder + "Photos.db"), {{"Id", 'A', 20}, {"Stamp", 'A', 30}, {"Photo", 'G', 10}},
                            {{"B1", "2019-06-01 10:00:00", photo}});
    QList<QVariantList> activities;
    for (int i = 0; i < 30; ++i)
        activities << QVariantList{i % 2 ? "B1" : "B2", QDate(2020, 1, 1).addDays(i), "Feeding",
                                   QString("2020-01-01 08:00:%1").arg(i, 2, 10, QLatin1Char('0'))};
    test::writeParadoxTable(QString(folder + "Activity.db"),
                            {{"Id", 'A', 20}, {"Date", 'D'}, {"Activity", 'A', 20}, {"Stamp", 'A', 30}}, activities);
    app::TextFile::writeLines(folder + "cages.ini", {"Tub 6 qt", "Tub 15 qt"});
    return photo;
}

namespace {
// Answers the summary when it opens with the named button, after checking what it shows; notes
// what the progress window showed on the way.
struct ImportWatch {
    QStringList bars;       // the progress window's bars, "name value/maximum", at its first paint
    QStringList tableRows;  // the summary's tables, "name rows"
    QString photos;
    bool summarySeen = false;

    void answerSummary(const QString& button) {
        auto* timer = new QTimer;
        timer->setInterval(5);
        auto ticks = std::make_shared<int>(1000);
        QObject::connect(timer, &QTimer::timeout, [this, timer, ticks, button] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && w->objectName() == "legacyImportProgress" && bars.isEmpty()) {
                for (auto* bar : w->findChildren<QProgressBar*>())
                    bars << QString("%1 %2/%3").arg(bar->objectName()).arg(bar->value()).arg(bar->maximum());
                bars.sort();
                keepShot(w, "legacy-import-progress");
            }
            if (w && w->objectName() == "legacyImportSummary") {
                summarySeen = true;
                auto* grid = w->findChild<QTableWidget*>("importedTables");
                for (int r = 0; r < grid->rowCount(); ++r)
                    tableRows << grid->item(r, 0)->text() + " " + grid->item(r, 1)->text();
                photos = w->findChild<QLabel*>("photosCarried")->text();
                keepShot(w, "legacy-import-summary");
                w->findChild<QPushButton*>(button)->click();
            }
            if (summarySeen || --*ticks <= 0) {
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start();
    }
};
} // namespace

} // namespace

class LegacyImportMenuTest : public QObject {
    Q_OBJECT

private slots:
    void importsBesideTheOpenFolder_data();
    void importsBesideTheOpenFolder();
    void refusedOrCancelledWritesNothing_data();
    void refusedOrCancelledWritesNothing();
    void firstStartOpensOnTheImportedFolder();
};

void LegacyImportMenuTest::importsBesideTheOpenFolder_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("reopen");
    QTest::newRow("keep working here") << "keepWorkingBtn" << false;
    QTest::newRow("open it now") << "openImportedBtn" << true;
}

void LegacyImportMenuTest::importsBesideTheOpenFolder() {
    QFETCH(QString, button);
    QFETCH(bool, reopen);
    FrameFixture f;
    f.add(test::Animal{"OWN1"});
    f.open();
    const QByteArray photo = writeOlderFolder(f.folders.root() + "older/");
    const QString imported = f.folders.root() + "imported/";
    f.prompter.answer(ItsFolder);
    f.prompter.answer(QString(f.folders.root() + "older"));
    f.prompter.answer(QString(f.folders.root() + "imported"));
    ImportWatch watch;
    watch.answerSummary(button);
    f.action("ImportOlderDataFolder1")->trigger();

    QCOMPARE(f.prompter.pending(), 0);
    QVERIFY(watch.summarySeen);
    QCOMPARE(watch.tableRows, (QStringList{"Master.db 2", "Activity.db 30", "Photos.db 1"}));
    QCOMPARE(watch.photos, QString("Photos carried: 1"));
    // At its first paint every table had its bar, the first one read to its end.
    QCOMPARE(watch.bars.size(), 3);
    QVERIFY2(watch.bars.contains("progress_Master.db 2/2"), qPrintable(watch.bars.join("; ")));

    auto db = store::Database::open(imported + "Data/hh.sqlite3");
    QCOMPARE(db->scalar("SELECT Name FROM master WHERE Id = 'B1'").toString(), QString("Crème ½"));
    QCOMPARE(db->scalar("SELECT Photo FROM photos WHERE Id = 'B1'").toByteArray(), photo);
    QCOMPARE(db->scalar("SELECT count(*) FROM activity").toInt(), 30);
    QVERIFY(QFile::exists(imported + "Data/cages.ini"));
    // The open data folder is as it was.
    QCOMPARE(f.one("SELECT group_concat(Id) FROM master").toString(), QString("OWN1"));

    QCOMPARE(f.window->isVisible(), !reopen);
    QCOMPARE(f.window->reopenBase(), reopen ? std::optional<QString>(imported) : std::nullopt);
}

void LegacyImportMenuTest::refusedOrCancelledWritesNothing_data() {
    QTest::addColumn<QVariantList>("answers"); // "@base" is the open base folder, other texts under the test root
    QTest::addColumn<QString>("warning");
    QTest::newRow("no source given") << QVariantList{NoSource} << QString();
    QTest::newRow("folder picker cancelled") << QVariantList{ItsFolder, ""} << QString();
    QTest::newRow("target picker cancelled") << QVariantList{ItsFolder, "older", ""} << QString();
    QTest::newRow("the open base folder") << QVariantList{ItsFolder, "older", "@base"}
                                          << "already holds a data folder. Choose a new base folder for the import.";
    QTest::newRow("a folder without tables") << QVariantList{ItsFolder, "empty", "imported"}
                                             << "holds none of the table files of a data folder";
}

void LegacyImportMenuTest::refusedOrCancelledWritesNothing() {
    QFETCH(QVariantList, answers);
    QFETCH(QString, warning);
    FrameFixture f;
    f.open();
    writeOlderFolder(f.folders.root() + "older/");
    QDir().mkpath(f.folders.root() + "empty");
    const qint64 storeSize = QFileInfo(f.folders.data() + "hh.sqlite3").size();
    f.prompter.clear();
    for (QVariant a : answers) {
        if (a == QVariant("@base"))
            a = f.folders.base();
        else if (a.typeId() == QMetaType::QString && !a.toString().isEmpty())
            a = QString(f.folders.root() + a.toString());
        f.prompter.answer(a);
    }
    f.action("ImportOlderDataFolder1")->trigger();
    QCOMPARE(f.prompter.pending(), 0);
    const QStringList warnings = f.prompter.shown().filter("warning: ");
    QCOMPARE(warnings.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty()) {
        QVERIFY2(warnings.first().contains(warning), qPrintable(warnings.first()));
        QVERIFY(warnings.first().endsWith("Nothing was imported."));
    }
    QVERIFY(!QFileInfo::exists(f.folders.root() + "imported/Data"));
    QCOMPARE(QFileInfo(f.folders.data() + "hh.sqlite3").size(), storeSize);
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.window->reopenBase(), std::nullopt);
}

// As the program starts with no data folder: the import chosen at the question, its bars in the
// desktop's progress window, then the main window on the imported animals.
void LegacyImportMenuTest::firstStartOpensOnTheImportedFolder() {
    test::TestFolders folders;
    QDir(folders.base()).removeRecursively();
    writeOlderFolder(folders.root() + "older/");
    test::ScriptedPrompter prompter;
    prompter.answer(1); // "Import an older data folder..."
    prompter.answer(ItsFolder);
    prompter.answer(QString(folders.root() + "older"));
    app::StartupOptions options = folders.options();
    options.missingStore = app::StartupOptions::MissingStore::Ask;
    std::unique_ptr<ui::LegacyImportProgress> progress;
    QStringList bars;
    options.importProgress = [&](const QString& table, qint64 done, qint64 total) {
        if (!progress)
            progress = std::make_unique<ui::LegacyImportProgress>();
        progress->step(table, done, total);
        if (done == total && done > 0)
            bars << table;
    };
    bool shownAtTheEnd = false;
    options.importEnded = [&] {
        shownAtTheEnd = progress && progress->isVisible();
        progress.reset();
    };
    auto session = app::Session::start(options, prompter);
    QCOMPARE(prompter.pending(), 0);
    QCOMPARE(bars, (QStringList{"Master.db", "Activity.db", "Photos.db"}));
    QVERIFY(shownAtTheEnd);
    QVERIFY(!progress);
    QVERIFY(session->importedAtStart());

    // An older folder's first start asks what any first start of it asks.
    prompter.answerNo(); // feeder inventory tracking
    ui::MainWindow window(*session, prompter);
    window.show();
    window.runShowSteps();
    QCOMPARE(window.record().master().asText(QStringLiteral("Id")), QString("B1"));
    ui::LegacyImportSummary summary(*session->importedAtStart(), session->folders().data,
                                    ui::LegacyImportSummary::Offer::Nothing, &window);
    summary.show();
    QVERIFY(summary.findChild<QPushButton*>("okBtn"));
    QVERIFY(!summary.findChild<QPushButton*>("openImportedBtn"));
    keepShot(&summary, "legacy-import-summary-first-start");
}

#include "TestMain.h"
TOVAN_TEST_MAIN(LegacyImportMenuTest)
#include "LegacyImportMenuTest.moc"
