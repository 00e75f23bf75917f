#pragma once

#include <QStringList>

namespace tovan::reports {

// The report files that come with the program (compiled in from reports/ at the repository's
// root), copied into the base folder's Reports folder.
class ShippedReports {
public:
    // File names, sorted ("lifetimeactivityall.rpt" ...).
    static QStringList names();
    static QByteArray contents(const QString& name);

    struct Result {
        QStringList written;  // files that were missing and are there now
        QStringList failures; // files that were missing and could not be written, with the reason
    };
    // Writes every shipped file missing from the folder (made when missing). A file that is
    // there, shipped or edited by the keeper, is never touched.
    static Result install(const QString& reportsFolder);
};

} // namespace tovan::reports
