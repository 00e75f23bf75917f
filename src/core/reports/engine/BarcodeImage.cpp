/*
 * Encodes text as a Code 128 bitmap with libzint and copies it into a one-bit QImage. The zint
 * symbol belongs to a unique_ptr, which frees it on every return and every throw.
 */
#include "BarcodeImage.h"

#include "ReportError.h"

#include <memory>
#include <zint.h>

namespace tovan::reports {

QImage BarcodeImage::code128(const QString& data) {
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        throw ReportError(QStringLiteral("Cannot make a barcode: out of memory."));
    symbol->symbology = BARCODE_CODE128;
    // Scanners need the blank margins; the text is drawn by the report in its own font.
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->show_hrt = 0;
    symbol->scale = 0.5f; // one pixel per module
    symbol->height = 20;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray utf8 = data.toUtf8();
    // The text goes to zint as UTF-8 bytes in Unicode mode, with the byte count as its length,
    // which can exceed the character count.
    const int rc = ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                              int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings and still leave a bitmap; only errors stop here, with
    // zint's own message.
    if (rc >= ZINT_ERROR)
        throw ReportError(QStringLiteral("Cannot make a barcode of \"%1\": %2")
                              .arg(data, QString::fromLatin1(symbol->errtxt)));
    // In the Mono colour table, index 0 is white and index 1 is black.
    QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    // zint's bitmap holds three bytes per pixel, row by row. Only the first byte is read: below
    // 128 counts as a bar.
    const unsigned char* px = symbol->bitmap;
    for (int y = 0; y < symbol->bitmap_height; ++y)
        for (int x = 0; x < symbol->bitmap_width; ++x, px += 3)
            image.setPixel(x, y, px[0] < 128 ? 1 : 0);
    return image;
}

} // namespace tovan::reports
