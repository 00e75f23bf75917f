/*
 * Brings folder paths to forward slashes with one trailing separator and derives the Data folder
 * from the base.
 */
#include "Folders.h"

#include <QDir>

namespace tovan::app {

// "C:\x" becomes "C:/x/"; an empty path stays empty rather than becoming "/".
QString Folders::withSeparator(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

Folders Folders::forBase(const QString& program, const QString& base) {
    Folders f;
    f.program = withSeparator(program);
    f.base = withSeparator(base);
    f.data = f.base + QStringLiteral("Data/");
    return f;
}

} // namespace tovan::app
