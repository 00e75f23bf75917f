#pragma once

#include <QStringList>

namespace tovan::reports {

// The report files that come with the program (reports/ at the repository's root, installed in
// /usr/share/tovan/reports; read from app::ProgramData), copied into the base folder's Reports
// folder. Their names and a stamp of their contents are compiled in. Each carries a version line ("version 3");
// a keeper's copy of an older version is brought up to date unless the keeper edited it.
class ShippedReports {
public:
    // File names, sorted ("lifetimeactivityall.rpt" ...).
    static QStringList names();
    // The shipped file as the program's data folder holds it; empty when it cannot be read.
    static QByteArray contents(const QString& name);
    // The number of a file's version line ("version 3"); 0 when it has none.
    static int versionOf(const QByteArray& content);

    struct Result {
        QStringList written;    // files that were missing and are there now
        QStringList replaced;   // older shipped copies, never edited, now the present version
        QStringList keptEdited; // older copies the keeper edited: left as they are
        QStringList failures;   // files that could not be written, with the reason
    };
    // Writes every shipped file missing from the folder (made when missing), and replaces a file
    // whose version is older than ours when its content is exactly what an earlier version shipped
    // (ShippedReportHistory). A file of our version or newer, or an edited one, is never touched.
    static Result install(const QString& reportsFolder);
};

} // namespace tovan::reports
