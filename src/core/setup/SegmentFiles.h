#pragma once

#include <optional>

namespace tovan::app {
class SettingsFiles;
}

namespace tovan::setup {

// The two data-folder files of the hatchling ID scheme as the setup tab chooses them:
// Data/segs.ini (number of segments, 1 to 4) and Data/segsdelimit.ini (1 "-", 2 ".", 3 "_").
namespace SegmentFiles {

// Nothing when the file is missing or holds anything else (a keeper's own delimiter, say).
std::optional<int> segmentCount(const app::SettingsFiles& files);
std::optional<int> delimiterChoice(const app::SettingsFiles& files);
void writeSegmentCount(const app::SettingsFiles& files, int count);
void writeDelimiterChoice(const app::SettingsFiles& files, int choice);

} // namespace SegmentFiles
} // namespace tovan::setup
