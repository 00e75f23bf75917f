/*
 * Finds the read-only folder of shipped files: share/tovan beside the program's bin folder, else
 * the source tree named at build time, each taken only when it holds a reports subfolder. folder()
 * works this out once and keeps it for the rest of the run.
 */
#include "ProgramData.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace tovan::app::ProgramData {

namespace {

QString programDataSourceDir() {
#ifdef TOVAN_SOURCE_DIR
    // Empty when the build names no source tree, and folderFor then skips it.
    return QStringLiteral(TOVAN_SOURCE_DIR);
#else
    return QString();
#endif
}

// The running program's own folder, also without a QCoreApplication (a test's helper, a tool).
QString programDataProgramDir() {
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    // Empty when the link cannot be resolved, and folderFor then skips the installed place.
    return exe.canonicalFilePath().isEmpty() ? QString() : QFileInfo(exe.canonicalFilePath()).absolutePath();
}

QString installedDataFor(const QString& programDir) {
    // For /usr/bin this gives /usr/share/tovan/.
    return QDir::cleanPath(programDir + QStringLiteral("/../share/tovan")) + QLatin1Char('/');
}

bool holdsReports(const QString& folder) { return QFileInfo(folder + QStringLiteral("reports")).isDir(); }

} // namespace

QString folderFor(const QString& programDir, const QString& sourceDir) {
    if (!programDir.isEmpty() && holdsReports(installedDataFor(programDir)))
        return installedDataFor(programDir);
    if (!sourceDir.isEmpty()) {
        const QString source = QDir::cleanPath(sourceDir) + QLatin1Char('/');
        if (holdsReports(source))
            return source;
    }
    return QString();
}

QString folder() {
    // Held in a function-local static: a reports folder added or removed later in the run is not
    // seen.
    static const QString found = folderFor(programDataProgramDir(), programDataSourceDir());
    return found;
}

QString reportsFolder() {
    const QString f = folder();
    return f.isEmpty() ? QString() : f + QStringLiteral("reports/");
}

QString placesLooked() {
    QStringList places{installedDataFor(programDataProgramDir()) + QStringLiteral("reports")};
    if (!programDataSourceDir().isEmpty())
        places << QDir::cleanPath(programDataSourceDir()) + QStringLiteral("/reports");
    return places.join(QStringLiteral(" and "));
}

} // namespace tovan::app::ProgramData
