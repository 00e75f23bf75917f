/*
 * Reads the scan key settings from the data folder's scankey.ini.
 */
#include "ScanKeySettings.h"

#include "SettingsFiles.h"

namespace tovan::app {

ScanKeySettings ScanKeySettings::read(const SettingsFiles& files) {
    ScanKeySettings s;
    const auto lines = files.lines(SettingsFiles::Where::Data, QStringLiteral("scankey.ini"));
    if (!lines)
        return s;
    // A missing file keeps the defaults; a missing line gives an empty value.
    s.delimiter = lines->value(0);
    s.morphKey = lines->value(1);
    s.caseMode = lines->value(2);
    return s;
}

} // namespace tovan::app
