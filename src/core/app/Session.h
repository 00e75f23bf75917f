#pragma once

#include "HhIni.h"
#include "ProgramFlags.h"
#include "Prompter.h"
#include "ScanKeySettings.h"
#include "SettingsFiles.h"
#include "StartupOptions.h"
#include "legacy/LegacyImport.h"
#include "records/CollectionFilter.h"
#include "store/Database.h"

#include <QMap>
#include <functional>
#include <memory>
#include <optional>

namespace tovan::reports {
class ReportJobs;
class ReportRunner;
} // namespace tovan::reports

namespace tovan::app {

// What the main window owns for the length of a run: the open store, the folders and settings,
// the program flags and the collection filter. The desktop program and the command-line tool
// both start and stop through it.
class Session {
public:
    using Progress = std::function<void(int done, int total)>;

    // Start-up up to the open tables: hh.ini, base folder, data folder (created when new),
    // schema upgrade steps, filter.ini. Throws StoreError when the store cannot be opened.
    static std::unique_ptr<Session> start(const StartupOptions& options, Prompter& prompter);
    ~Session();

    // The steps run when the main window is shown: list upgrades and the animal pass.
    bool runShowSteps(Prompter& prompter, const Progress& progress = {});
    // Writes filter.ini; the store closes with the session.
    void shutDown();

    store::Database& db() { return *m_db; }
    const Folders& folders() const { return m_files.folders(); }
    const SettingsFiles& files() const { return m_files; }
    const HhIni& hhIni() const { return m_hh; }
    QString hhIniPath() const { return m_files.path(SettingsFiles::Where::Program, QStringLiteral("hh.ini")); }
    // Writes the given lines (0-based) into hh.ini, the file's other lines as they are. The date
    // style and feeder inventory tracking take effect at once; the folders at the next start.
    void changeHhIni(const QMap<int, QString>& lines);
    QString exportFolder() const { return m_exportFolder; }
    QString computerName() const { return m_computerName; }
    ScanKeySettings scanKeys() const { return m_scanKeys; }
    ProgramFlags& flags() { return m_flags; }
    bool debug() const { return m_flags.debug; }
    // Shown only in debug mode (debug.ini in the workstation folder).
    void debugMessage(Prompter& prompter, const QString& text) const;
    bool activityColours() const { return m_activityColours; }
    void setActivityColours(bool on) { m_activityColours = on; }
    bool breedingOnly() const { return m_breedingOnly; }
    records::CollectionFilter& collectionFilter() { return m_filter; }
    // The main window's report jobs, and the runner every report run of the program goes through.
    reports::ReportJobs& reportJobs() { return *m_reportJobs; }
    reports::ReportRunner& reportRunner() { return *m_reportRunner; }
    // False when a schema step failed at start (its message was shown).
    bool upgradeSucceeded() const { return m_upgradeOk; }
    // What came in when the keeper chose to import an older data folder at start.
    const std::optional<legacy::LegacySummary>& importedAtStart() const { return m_imported; }
    QStringList pendingSteps();

private:
    explicit Session(SettingsFiles files);

    SettingsFiles m_files;
    std::unique_ptr<store::Database> m_db;
    HhIni m_hh;
    QString m_exportFolder;
    QString m_computerName;
    ScanKeySettings m_scanKeys;
    ProgramFlags m_flags;
    bool m_activityColours = false;
    bool m_breedingOnly = false;
    bool m_upgradeOk = true;
    std::optional<legacy::LegacySummary> m_imported;
    records::CollectionFilter m_filter;
    // After the store: they read it and go first.
    std::unique_ptr<reports::ReportJobs> m_reportJobs;
    std::unique_ptr<reports::ReportRunner> m_reportRunner;
};

} // namespace tovan::app
