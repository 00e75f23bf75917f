/*
 * Builds a running session in a fixed order: workstation flags and hh.ini, the base folder
 * (settled with the keeper when it holds no store), the settings files of that base, the store
 * with its checks and schema steps, the collection filter, then the report jobs and runner. The
 * session's SettingsFiles first points at the workstation alone and is replaced once the base is
 * known. The later calls need the open store and the settled files that start leaves behind.
 */
#include "Session.h"

#include "MissingDataFolder.h"
#include "reports/ShippedReports.h"
#include "reports/engine/FileReportEngine.h"
#include "reports/run/ReportJobs.h"
#include "reports/run/ReportRunner.h"
#include "setup/SetupStart.h"
#include "store/StoreError.h"
#include "store/StoreHealth.h"
#include "store/upgrade/ListUpgrade.h"
#include "store/upgrade/NewDataFolder.h"
#include "store/upgrade/SchemaUpgrade.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace tovan::app {

namespace {
using Where = SettingsFiles::Where;
const QString clientPathHint =
    QStringLiteral("If this is a Client Installation please go to the setup screen and select the appropriate path.");
} // namespace

Session::Session(SettingsFiles files) : m_files(std::move(files)) {}

Session::~Session() = default;

void Session::debugMessage(Prompter& prompter, const QString& text) const {
    if (m_flags.debug)
        prompter.message(text);
}

std::unique_ptr<Session> Session::start(const StartupOptions& options, Prompter& prompter) {
    // An empty workstation and an empty default base are filled, and both end with a separator
    // from here on.
    const StartupOptions opts = options.resolved();
    const QString program = opts.workstation;
    QDir().mkpath(program);
    // No base yet: only Program-folder files are read through this until the base folder is
    // settled.
    std::unique_ptr<Session> s(new Session(SettingsFiles(Folders::forBase(program, QString()))));
    const SettingsFiles& ws = s->m_files;

    s->m_computerName = QSysInfo::machineHostName().left(256);
    if (ws.flag(Where::Program, QStringLiteral("debug.ini"))) {
        prompter.message(QStringLiteral("Start main form debug."));
        s->m_flags.debug = true;
    }
    s->m_activityColours = ws.flag(Where::Program, QStringLiteral("acolor.ini"));
    s->m_breedingOnly = ws.flag(Where::Program, QStringLiteral("breedonly.ini"));
    s->debugMessage(prompter, QStringLiteral("super slimey debug version."));

    // hh.ini: a new installation gets one with every line not set.
    const QString hhPath = ws.path(Where::Program, QStringLiteral("hh.ini"));
    // existed marks a new installation; its hh.ini is written with every line not set, and
    // firstStart below reads it too.
    bool existed = false;
    s->m_hh = HhIni::read(hhPath, &existed);
    if (!existed)
        s->m_hh.write(hhPath);
    s->debugMessage(prompter, QStringLiteral("path to exe is ") + program);
    s->debugMessage(prompter, QStringLiteral("date format is ") + s->m_hh.line(0));

    // An override holds for this run only: neither the base line nor the export folder line of
    // hh.ini is written then.
    const bool overridden = !opts.baseOverride.isEmpty();
    QString base;
    bool createStore = false;
    if (overridden) {
        base = opts.baseOverride;
    } else if (!s->m_hh.baseFolder().trimmed().isEmpty()) {
        s->debugMessage(prompter, QStringLiteral("Path according to ini is ") + s->m_hh.baseFolder());
        base = s->m_hh.baseFolder();
    } else {
        s->debugMessage(prompter, QStringLiteral("Client Installation Path not set.  Using Default."));
        s->debugMessage(prompter, clientPathHint);
        s->m_hh.setLine(1, opts.defaultBase);
        s->debugMessage(prompter, QStringLiteral("Path is being set to :") + opts.defaultBase);
        s->m_hh.write(hhPath);
        base = opts.defaultBase;
    }

    // Index 2 is the export folder; when not set it becomes exportreports/ under the workstation.
    if (s->m_hh.exportFolder() != HhIni::NotSet) {
        s->m_exportFolder = s->m_hh.exportFolder();
    } else {
        s->debugMessage(prompter, QStringLiteral("Report export Path not set.  Using Default."));
        s->debugMessage(prompter, clientPathHint);
        s->m_exportFolder = program + QStringLiteral("exportreports/");
        s->m_hh.setLine(2, s->m_exportFolder);
        if (!overridden)
            s->m_hh.write(hhPath);
    }

    // A missing store is never made again without the keeper's word: the folder may be a shared
    // one not mounted yet. An empty line or the default base never means the current folder.
    if (!MissingDataFolder::hasStore(base)) {
        // True only for what could be a new installation: no override, a new hh.ini or the default
        // base, and nothing at that path. Example: a first launch with no ~/Tovan/ gives true; an
        // existing empty folder gives false.
        const bool firstStart = !overridden && (!existed || base == opts.defaultBase) && !QFileInfo::exists(base);
        const auto importer = [&](const QString& source, const QString& into) {
            // Calls importEnded as the lambda is left, whether LegacyImport returns or throws.
            struct Ended {
                const std::function<void()>& hook;
                ~Ended() {
                    if (hook)
                        hook();
                }
            } ended{opts.importEnded};
            // The summary is kept for importedAtStart; the older folder goes into the base that
            // settle hands over.
            s->m_imported = legacy::LegacyImport::run(source, Folders::forBase(program, into), prompter,
                                                      s->m_hh.lines(), opts.importProgress);
        };
        const auto settled = MissingDataFolder::settle(base, opts.missingStore, firstStart, prompter, importer);
        createStore = settled.create;
        // Only a different folder is written to hh.ini, and never in an override run.
        if (settled.base != base) {
            base = settled.base;
            if (!overridden) {
                s->m_hh.setLine(1, base);
                s->m_hh.write(hhPath);
            }
        }
    }

    s->m_files = SettingsFiles(Folders::forBase(program, base));
    const SettingsFiles& files = s->m_files;
    s->m_scanKeys = ScanKeySettings::read(files);

    s->debugMessage(prompter, QStringLiteral("set database path"));
    s->debugMessage(prompter, QStringLiteral("set"));
    s->debugMessage(prompter, QStringLiteral("file lock paths have been set"));
    s->debugMessage(prompter, QStringLiteral("database session has been started."));
    const QString storePath = files.folders().databaseFile();
    // A new data folder is made only when settle asked for one; otherwise a zero-byte database
    // file goes to refuseEmptyFile with the known backup folder.
    if (createStore)
        store::NewDataFolder::create(files, s->m_hh.lines());
    else if (QFileInfo(storePath).size() == 0)
        store::StoreHealth::refuseEmptyFile(storePath, setup::SetupStart::knownBackupFolder(files));
    // Shipped reports missing from Reports (a new folder, or one the keeper deleted) are written,
    // and older copies the keeper never edited are brought up to date; an edited one stays.
    const auto shipped = reports::ShippedReports::install(files.folders().baseFile(QStringLiteral("Reports/")));
    for (const QString& failure : shipped.failures)
        prompter.warning(failure);
    if (!shipped.keptEdited.isEmpty())
        s->debugMessage(prompter, QStringLiteral("These report files are older than the ones this version ships but "
                                                 "were edited, so they are left as they are: ") +
                                      shipped.keptEdited.join(QStringLiteral(", ")));
    s->m_db = store::Database::open(files.folders().databaseFile());
    s->m_db->setDateTextFormat(s->m_hh.dateFormat());
    s->debugMessage(prompter, QStringLiteral("database connection has been established."));

    // The damage check comes before ensureLayout and the schema steps change anything in the
    // store.
    store::StoreHealth::refuseDamaged(*s->m_db, setup::SetupStart::knownBackupFolder(files));
    store::NewDataFolder::ensureLayout(*s->m_db);
    store::UpgradeContext ctx{*s->m_db, files, prompter, s->m_hh.lines()};
    // A failed step does not stop start; its result is kept for upgradeSucceeded.
    s->m_upgradeOk = store::SchemaUpgrade::run(ctx);
    s->debugMessage(prompter, QStringLiteral("tables have been activated."));

    const auto filterLines = files.lines(Where::Base, QStringLiteral("filter.ini"));
    // A missing filter.ini is written with the defaults, and the same defaults are applied.
    if (!filterLines)
        files.writeLines(Where::Base, QStringLiteral("filter.ini"), records::CollectionFilter::defaultLines());
    s->m_filter.applyLines(filterLines.value_or(records::CollectionFilter::defaultLines()));
    s->debugMessage(prompter, QStringLiteral("Data filters initialized"));
    // The jobs that keep a report ready; every run reads the tables of this data folder.
    s->m_reportJobs = std::make_unique<reports::ReportJobs>(files.folders().base);
    // The runner is given the store, the folders, this computer's name and the general job of the
    // jobs made just above, so those jobs must exist first.
    s->m_reportRunner = std::make_unique<reports::ReportRunner>(*s->m_db, files.folders(), s->m_computerName,
                                                                s->m_reportJobs->general(),
                                                                reports::makeFileReportEngine());
    s->debugMessage(prompter, QStringLiteral("report Data connections made"));
    return s;
}

bool Session::runShowSteps(Prompter& prompter, const Progress& progress) {
    store::UpgradeContext ctx{*m_db, m_files, prompter, m_hh.lines(), progress};
    return store::ListUpgrade::run(ctx, [this] { m_filter.click(records::CollectionFilter::ShowAll); });
}

QStringList Session::pendingSteps() {
    // Schema versions still to run, by their marker names, followed by the list upgrades still to
    // run.
    QStringList out;
    for (const QString& v : store::SchemaUpgrade::pending(*m_db, m_files))
        out << store::SchemaUpgrade::markerName(v);
    return out + store::ListUpgrade::pending(m_files);
}

void Session::changeHhIni(const QMap<int, QString>& lines) {
    if (lines.isEmpty())
        return;
    const QString path = hhIniPath();
    bool existed = false;
    // The file on disk is the base, so values held only in this run (an override run's default
    // export folder) are not written; a missing file starts from the run's copy.
    HhIni onDisk = HhIni::read(path, &existed);
    if (!existed)
        onDisk = m_hh;
    // The run's copy gets the same lines, and the store's date style follows it at once.
    HhIni inRun = m_hh;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        onDisk.setLine(it.key(), it.value());
        inRun.setLine(it.key(), it.value());
    }
    onDisk.write(path);
    m_hh = inRun;
    m_db->setDateTextFormat(m_hh.dateFormat());
}

// Saves the filter's current lines, which the next start applies.
void Session::shutDown() { m_files.writeLines(Where::Base, QStringLiteral("filter.ini"), m_filter.lines()); }

} // namespace tovan::app
