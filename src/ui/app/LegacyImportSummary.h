#pragma once

#include "legacy/LegacyImport.h"

#include <QDialog>

namespace tovan::ui {

// What came in from an older data folder: rows per table with the fields left empty, photos
// carried, settings files copied and the warnings. Opened from the File menu it also offers to
// open the new data folder at once.
class LegacyImportSummary : public QDialog {
    Q_OBJECT

public:
    enum class Offer { OpenNow, Nothing };
    LegacyImportSummary(const legacy::LegacySummary& summary, const QString& dataFolder, Offer offer,
                        QWidget* parent = nullptr);
};

} // namespace tovan::ui
