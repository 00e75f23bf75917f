#include "SegmentFiles.h"

#include "app/SettingsFiles.h"

#include <stdexcept>

namespace tovan::setup::SegmentFiles {

namespace {

using Where = app::SettingsFiles::Where;
const QString countFile = QStringLiteral("segs.ini");
const QString delimiterFile = QStringLiteral("segsdelimit.ini");

// The count is read as ID composition reads it (blanks around it allowed); the delimiter line
// only as one of the three choices exactly, since any other text is a delimiter of its own.
std::optional<int> numberIn(const app::SettingsFiles& files, const QString& name, int highest, bool trim) {
    const QString line = files.line(Where::Data, name, 0, {});
    bool ok = false;
    const int n = (trim ? line.trimmed() : line).toInt(&ok);
    if (!trim && line != QString::number(n))
        return std::nullopt;
    if (!ok || n < 1 || n > highest)
        return std::nullopt;
    return n;
}

void write(const app::SettingsFiles& files, const QString& name, int n, int highest) {
    if (n < 1 || n > highest)
        throw std::invalid_argument("segment choice out of range");
    files.writeLines(Where::Data, name, {QString::number(n)});
}

} // namespace

std::optional<int> segmentCount(const app::SettingsFiles& files) { return numberIn(files, countFile, 4, true); }
std::optional<int> delimiterChoice(const app::SettingsFiles& files) { return numberIn(files, delimiterFile, 3, false); }
void writeSegmentCount(const app::SettingsFiles& files, int count) { write(files, countFile, count, 4); }
void writeDelimiterChoice(const app::SettingsFiles& files, int choice) { write(files, delimiterFile, choice, 3); }

} // namespace tovan::setup::SegmentFiles
