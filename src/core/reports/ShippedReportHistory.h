#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tovan::reports {

// What earlier versions of the program shipped in Reports: a hash of each file as it was shipped,
// by file name and version. A keeper's copy that still matches one of them was never edited and
// may be replaced by the newer shipped file.
//
// Changing a shipped file: add a row to the table in ShippedReportHistory.cpp with the file's
// name, the version it had and the SHA-256 of its content as it was (sha256sum of the old file),
// then raise the file's version line. A new file needs no row: it just carries "version 1".
class ShippedReportHistory {
public:
    // True when `content` is exactly what the program once shipped as version `version` of `name`
    // (version 0: the files of the first releases, which had no version line).
    static bool shipped(const QString& name, int version, const QByteArray& content);
    // The earlier versions of `name` whose content is recorded, in the table's order.
    static QList<int> versionsOf(const QString& name);
};

} // namespace tovan::reports
