// What preparing the setup options does at start: the backup folder, the feeder inventory
// question, the report settings of this computer; and the path commands of the setup window.
#include "ScriptedPrompter.h"
#include "TestFolders.h"
#include "app/Session.h"
#include "app/TextFile.h"
#include "setup/PathCommands.h"
#include "setup/SetupStart.h"

#include <QDir>
#include <QTest>

using namespace tovan;

namespace {

// A missing file reads as the single line "<missing>", so a comparison against expected lines
// fails with a readable value instead of needing optional handling.
QStringList lines(const QString& path) { return app::TextFile::readLines(path).value_or(QStringList{"<missing>"}); }

struct Fixture {
    test::TestFolders folders;
    test::ScriptedPrompter prompter;
    std::unique_ptr<app::Session> session;

    // hh.ini is written before the session starts so that the session reads it at start. An empty
    // list writes no file at all.
    explicit Fixture(const QStringList& hh = {}) {
        if (!hh.isEmpty())
            app::TextFile::writeLines(folders.workstation() + "hh.ini", hh);
        session = app::Session::start(folders.options(), prompter);
        // Prompts shown while the session starts are cleared here, so each test sees only the
        // prompts from its own calls.
        prompter.clear();
    }
    QString hhPath() const { return folders.workstation() + "hh.ini"; }
    // Counts only the report rows whose Pc matches this session's computer name, leaving out the
    // templates with an empty Pc.
    int ownReportRows() {
        return session->db().scalar("SELECT count(*) FROM reports WHERE Pc = ?", {session->computerName()}).toInt();
    }
};

} // namespace

class SetupStartTest : public QObject {
    Q_OBJECT

private slots:
    void feederQuestion_data();
    void feederQuestion();
    void feederAnsweredNotAsked();
    void backupFolder();
    void reportRowsOncePerStart();
    void debugMessages();
    void dataPath();
    void dataPathFromAFile();
    void pickingNothingChangesNothing();
    void reportExportPath();
    void dateStyleAtOnce();
};

void SetupStartTest::feederQuestion_data() {
    // Each row gives the scripted answer, the expected fourth hh.ini line, and the message
    // expected after the question.
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("line4");
    QTest::addColumn<QString>("told");
    QTest::newRow("yes") << true << "true"
                         << "Feeder Inventory Tracking has been Activated. Please select Feeder Inventory from the Edit "
                            "Menu.";
    QTest::newRow("no") << false << "false"
                        << "You may activate Feeder Inventory Tracking from the system setup menu at any time.";
}

void SetupStartTest::feederQuestion() {
    QFETCH(bool, yes);
    QFETCH(QString, line4);
    QFETCH(QString, told);
    // A blank fourth line marks the feeder question as unanswered, which is why the first run asks
    // it.
    Fixture f({"usadate", " ", " ", " "}); // hh.ini of an installation from before feeder tracking
    const QStringList before = lines(f.hhPath());
    f.prompter.answer(yes);
    setup::SetupStart::run(*f.session, f.prompter);
    QCOMPARE(f.prompter.shown(),
             QStringList({"confirm: Feeder Inventory Tracking is now available in Tovan.  Would you like to "
                          "initialize it now?",
                          "message: " + told}));
    // Only the fourth line (index 3) is expected to change; the lines before it stay as they were
    // read.
    QStringList expected = before;
    expected[3] = line4;
    QCOMPARE(lines(f.hhPath()), expected);
    // The running session's hhIni already holds the new answer, with no restart needed.
    QCOMPARE(f.session->hhIni().feederTracking(), line4); // the stock commands see it at once
    f.prompter.clear();
    // Once the fourth line holds an answer, a second run shows no prompt at all.
    setup::SetupStart::run(*f.session, f.prompter); // answered: never asked again
    QVERIFY(f.prompter.shown().isEmpty());
}

void SetupStartTest::feederAnsweredNotAsked() {
    // Each of these texts counts as answered, including "TRUE" in capitals. The file keeps it
    // exactly as written, with no rewriting to lower case.
    for (const QString answered : {"true", "false", "TRUE"}) {
        Fixture f({"usadate", " ", " ", answered});
        setup::SetupStart::run(*f.session, f.prompter);
        QVERIFY2(f.prompter.shown().isEmpty(), qPrintable(answered));
        QCOMPARE(lines(f.hhPath()).at(3), answered);
    }
}

void SetupStartTest::backupFolder() {
    Fixture f({"usadate", " ", " ", "true"});
    const QString file = f.folders.workstation() + "backup2.ini";
    // With no backup2.ini yet, the default is the base folder plus "backups", and that value is
    // also written to the file.
    QCOMPARE(setup::SetupStart::backupFolder(f.session->files()), f.folders.base() + "backups");
    QCOMPARE(lines(file), QStringList({f.folders.base() + "backups"}));
    // A user's chosen folder, trailing slash included, is neither replaced by the default during a
    // run nor changed by later reads.
    app::TextFile::writeLines(file, {"/mnt/nas/tovan-backups/"});
    setup::SetupStart::run(*f.session, f.prompter);
    QCOMPARE(lines(file), QStringList({"/mnt/nas/tovan-backups/"})); // a chosen folder stays
    QCOMPARE(setup::SetupStart::backupFolder(f.session->files()), QString("/mnt/nas/tovan-backups/"));
}

void SetupStartTest::reportRowsOncePerStart() {
    Fixture f({"usadate", " ", " ", "true"});
    // Template rows are the ones with an empty Pc. The fixture is expected to have at least one,
    // or the later counts would prove nothing.
    const int templates = f.session->db().scalar("SELECT count(*) FROM reports WHERE Pc = ''").toInt();
    QVERIFY(templates > 0);
    QCOMPARE(f.ownReportRows(), 0);
    setup::SetupStart::run(*f.session, f.prompter);
    QCOMPARE(f.ownReportRows(), templates);
    // The old session is destroyed before a new one starts on the same folders, like a restart.
    // The second run then adds no rows, so the count stays equal to the number of templates.
    f.session.reset();
    f.session = app::Session::start(f.folders.options(), f.prompter);
    setup::SetupStart::run(*f.session, f.prompter);
    QCOMPARE(f.ownReportRows(), templates);
}

void SetupStartTest::debugMessages() {
    test::TestFolders folders;
    // Line index 1 points at the test's own base folder. The empty debug.ini makes the run report
    // its start and end through the prompter.
    app::TextFile::writeLines(folders.workstation() + "hh.ini", {"usadate", folders.base(), " ", "true"});
    app::TextFile::writeBytes(folders.workstation() + "debug.ini", {});
    test::ScriptedPrompter prompter;
    auto session = app::Session::start(folders.options(), prompter);
    prompter.clear();
    setup::SetupStart::run(*session, prompter);
    // texts() holds the prompt texts without the "message: " style kind prefixes that shown()
    // includes.
    QCOMPARE(prompter.texts(), QStringList({"starting setup params", "setup params complete"}));
}

void SetupStartTest::dataPath() {
    Fixture f({"usadate", " ", " ", "true"});
    const QStringList before = lines(f.hhPath());
    // The picked folder has no trailing slash; setDataPath returns it with "/" added and stores it
    // that way.
    const QString shared = f.folders.root() + "Shared/App";
    QDir().mkpath(shared);
    f.prompter.answer(shared);
    QCOMPARE(setup::PathCommands::setDataPath(*f.session, f.prompter), shared + "/");
    QCOMPARE(f.prompter.shown(),
             QStringList({"message: Browse to the shared Tovan base folder (the folder that holds Data and Reports) "
                          "and open it to set the path.",
                          "pickFolder: Browse to the desired location.",
                          "message: Path will be set to " + shared + "/ You must restart Tovan now.",
                          "message: " + shared + "/ has been set.  Tovan will now close."}));
    // The data path is stored in line index 1, and no other line of hh.ini changes.
    QStringList expected = before;
    expected[1] = shared + "/";
    QCOMPARE(lines(f.hhPath()), expected);
    // The session already running keeps its old base folder. The new path only applies after the
    // restart the messages ask for.
    QCOMPARE(f.session->folders().base, f.folders.base()); // this run keeps its data
}

void SetupStartTest::dataPathFromAFile() {
    Fixture f({"usadate", " ", " ", "true"});
    // Picking a file inside a folder sets the path to that folder, with a trailing slash.
    const QString program = f.folders.root() + "Shared/App/program.exe";
    QDir().mkpath(f.folders.root() + "Shared/App");
    app::TextFile::writeBytes(program, "x");
    f.prompter.answer(program);
    QCOMPARE(setup::PathCommands::setDataPath(*f.session, f.prompter), f.folders.root() + "Shared/App/");
    QCOMPARE(lines(f.hhPath()).at(1), f.folders.root() + "Shared/App/");
}

void SetupStartTest::pickingNothingChangesNothing() {
    Fixture f({"usadate", " ", " ", "true"});
    const QStringList before = lines(f.hhPath());
    // An empty pick means nothing was chosen. Each command then returns nullopt and leaves hh.ini
    // untouched.
    f.prompter.answer(QString());
    QCOMPARE(setup::PathCommands::setDataPath(*f.session, f.prompter), std::nullopt);
    f.prompter.answer(QString());
    QCOMPARE(setup::PathCommands::setReportExportPath(*f.session, f.prompter), std::nullopt);
    QCOMPARE(lines(f.hhPath()), before);
    // Four prompts: the note and the folder pick from each of the two commands.
    QCOMPARE(f.prompter.shown().size(), 4); // each: the note and the pick, nothing after
}

void SetupStartTest::reportExportPath() {
    Fixture f({"usadate", " ", " ", "true"});
    const QStringList before = lines(f.hhPath());
    const QString folder = f.folders.root() + "exports";
    QDir().mkpath(folder);
    f.prompter.answer(folder);
    // The export path goes into line index 2, and its messages do not ask for a restart.
    QCOMPARE(setup::PathCommands::setReportExportPath(*f.session, f.prompter), folder + "/");
    QCOMPARE(f.prompter.texts(),
             QStringList({"Browse to the location desired and open it to set the path.  The folder should already "
                          "exist.",
                          "Browse to the desired location.", "Path will be set to " + folder + "/",
                          folder + "/ has been set."}));
    QStringList expected = before;
    expected[2] = folder + "/";
    QCOMPARE(lines(f.hhPath()), expected);
}

void SetupStartTest::dateStyleAtOnce() {
    Fixture f({"usadate", " ", " ", "true"});
    QCOMPARE(f.session->db().dateTextFormat(), QString("MM/dd/yyyy"));
    f.session->changeHhIni({{0, "eurodate"}});
    QCOMPARE(f.session->db().dateTextFormat(), QString("dd/MM/yyyy"));
    QCOMPARE(lines(f.hhPath()).at(0), QString("eurodate"));
    QVERIFY(!f.session->hhIni().usDates());
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(SetupStartTest)
#include "SetupStartTest.moc"
