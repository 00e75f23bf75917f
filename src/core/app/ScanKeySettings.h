#pragma once

#include <QString>

namespace tovan::app {

class SettingsFiles;

// Data/scankey.ini: how scanned text is split and read.
struct ScanKeySettings {
    QString delimiter = QStringLiteral("^");
    QString morphKey = QStringLiteral("@");
    QString caseMode = QStringLiteral("Y");

    static ScanKeySettings read(const SettingsFiles& files);
};

} // namespace tovan::app
