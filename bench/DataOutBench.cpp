/*
 * Times a backup and restore of the session's data folder against a plain copy of the store file.
 * It then times exporting one animal to its transfer file and importing that file into a freshly
 * created second data folder. One BenchPrompter answers every question with yes. The backup folder
 * and the buyer folder are cleared before and after use, so each run starts from the same state.
 */
#include "DataOutBench.h"

#include "BenchPrompter.h"
#include "BenchReport.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "backup/BackupCommands.h"
#include "store/Database.h"
#include "transfer/AnimalTransfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

using namespace tovan;

namespace {

// Nanoseconds keep sub-millisecond resolution, where elapsed() would round to whole milliseconds.
double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

void benchDataOut(QTextStream& out, app::Session& session, const QString& folder, const QString& animal) {
    // Every question is answered yes, so any confirmation along the way goes ahead.
    BenchPrompter yes(true);
    backup::BackupCommands commands(session, yes);
    const QString backups = folder + QStringLiteral("/backups");
    // Clears archives left by an interrupted run, so the backup starts from an empty folder.
    QDir(backups).removeRecursively();

    // The plain side: copying the store file as it is.
    QElapsedTimer t;
    t.start();
    const QString plainCopy = folder + QStringLiteral("/plain-copy.sqlite3");
    // QFile::copy does not overwrite, so a leftover copy is removed first.
    QFile::remove(plainCopy);
    QFile::copy(session.folders().databaseFile(), plainCopy);
    const double copyMs = msSince(t);
    QFile::remove(plainCopy);

    int steps = 0;
    t.restart();
    // The callback only counts calls; the count is printed as progress steps.
    const auto archive = commands.makeBackup(backups, [&steps](double, double) { ++steps; });
    const double backupMs = msSince(t);
    report(out, QStringLiteral("backup of the data folder"), backupMs, copyMs);
    const qint64 storeBytes = QFileInfo(session.folders().databaseFile()).size();
    out << QStringLiteral("  (store %1 MB, archive %2 MB, %3 progress steps; plain = copying the store file; "
                          "target under 30 s)")
               .arg(double(storeBytes) / 1048576.0, 0, 'f', 1)
               .arg(archive ? double(QFileInfo(*archive).size()) / 1048576.0 : 0.0, 0, 'f', 1)
               .arg(steps)
        << Qt::endl;
    // Restore is timed only when an archive was made, and it is compared with the same file-copy
    // time.
    if (archive) {
        t.restart();
        const bool restored = commands.runRestore(*archive);
        report(out, QStringLiteral("restore of the data folder"), msSince(t), copyMs);
        out << QStringLiteral("  (%1; target under 30 s)").arg(restored ? QStringLiteral("restored") : QStringLiteral("FAILED"))
            << Qt::endl;
    }
    QDir(backups).removeRecursively();

    // The transfer file of the long-lived animal, into a second data folder.
    transfer::AnimalTransfer seller(session, yes);
    t.restart();
    const auto file = seller.exportAnimal(animal);
    const double exportMs = msSince(t);
    // The source's record count for the animal, printed beside the count that arrives at the
    // buyer.
    const int records = session.db().scalar(QStringLiteral("SELECT count(*) FROM activity WHERE Id = ?"), {animal}).toInt();
    app::StartupOptions options;
    options.workstation = folder + QStringLiteral("/buyer/ws");
    options.baseOverride = folder + QStringLiteral("/buyer/base");
    options.missingStore = app::StartupOptions::MissingStore::Create; // the buyer's new folder
    // Wiping the buyer folder first means Create makes a new, empty store on every run.
    QDir(folder + QStringLiteral("/buyer")).removeRecursively();
    auto buyer = app::Session::start(options, yes);
    double importMs = 0;
    if (file) {
        t.restart();
        transfer::AnimalTransfer(*buyer, yes).importAnimal(*file);
        importMs = msSince(t);
    }
    const int arrived = buyer->db().scalar(QStringLiteral("SELECT count(*) FROM activity WHERE Id = ?"), {animal}).toInt();
    // The buyer session is released before its folder is deleted.
    buyer.reset();
    QDir(folder + QStringLiteral("/buyer")).removeRecursively();
    // Transfers have no plain counterpart; a plain time of 0 makes report print a ratio of 0.
    report(out, QStringLiteral("export an animal to its transfer file"), exportMs, 0);
    report(out, QStringLiteral("import an animal from its transfer file"), importMs, 0);
    out << QStringLiteral("  (%1 activity records out, %2 in; target under 500 ms each)").arg(records).arg(arrived)
        << Qt::endl;
}
