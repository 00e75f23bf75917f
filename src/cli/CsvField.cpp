/*
 * Turns one value into a CSV cell, quoting it when needed and showing a byte array only by its
 * size.
 */
#include "CsvField.h"

namespace tovan::cli {

QString csvField(const QVariant& v) {
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
    QString s = v.toString();
    if (s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\n')) ||
        s.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before wrapping, so a"b becomes "a""b".
        s.replace(QLatin1Char('"'), QLatin1String("\"\""));
        s = QLatin1Char('"') + s + QLatin1Char('"');
    }
    return s;
}

} // namespace tovan::cli
