#pragma once

#include <QString>

namespace tovan::legacy {

// A backup zip of an older data folder, unpacked for reading. Only plain file names are taken
// (no folders, no "..", no absolute paths), and the bytes actually unpacked are counted against
// a limit, whatever sizes the archive claims.
class BackupArchive {
public:
    static constexpr qint64 MaxTotalBytes = qint64(8) * 1024 * 1024 * 1024;
    static constexpr int MaxEntries = 10000;

    // Unpacks into `folder` (which must exist and be empty). Throws LegacyError naming the entry.
    static void unpack(const QString& zipPath, const QString& folder, qint64 maxTotalBytes = MaxTotalBytes);
};

} // namespace tovan::legacy
