#pragma once

#include <QImage>
#include <QString>

namespace tovan::reports {

// Code 128 bars drawn by libzint, one pixel per module, quiet zones included, no text.
class BarcodeImage {
public:
    // Throws ReportError naming the data when zint refuses it (too long, characters Code 128
    // cannot hold).
    static QImage code128(const QString& data);
};

} // namespace tovan::reports
