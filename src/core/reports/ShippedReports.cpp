#include "ShippedReports.h"

#include "ShippedReportHistory.h"
#include "app/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tovan::reports {

namespace {

const QString resourceFolder = QStringLiteral(":/reports/");

enum class Found { Missing, Current, Outdated, Edited };

Found whatIsThere(const QString& name, const QString& target, const QByteArray& ours) {
    QFile file(target);
    if (!file.exists())
        return Found::Missing;
    // A file that cannot be read is left to the keeper, as an edited one.
    if (!file.open(QIODevice::ReadOnly))
        return Found::Edited;
    const QByteArray theirs = file.readAll();
    const int version = ShippedReports::versionOf(theirs);
    if (version >= ShippedReports::versionOf(ours))
        return Found::Current;
    return ShippedReportHistory::shipped(name, version, theirs) ? Found::Outdated : Found::Edited;
}

} // namespace

QStringList ShippedReports::names() {
    return QDir(resourceFolder).entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
}

QByteArray ShippedReports::contents(const QString& name) {
    QFile f(resourceFolder + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int ShippedReports::versionOf(const QByteArray& content) {
    static const QRegularExpression line(QStringLiteral("^[ \\t]*version[ \\t]+(\\d{1,9})[ \\t]*\\r?$"),
                                         QRegularExpression::MultilineOption |
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(content));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

ShippedReports::Result ShippedReports::install(const QString& reportsFolder) {
    Result r;
    const QString folder = QDir(reportsFolder).absolutePath() + QLatin1Char('/');
    for (const QString& name : names()) {
        const QString target = folder + name;
        const QByteArray ours = contents(name);
        const Found found = whatIsThere(name, target, ours);
        if (found == Found::Current)
            continue;
        if (found == Found::Edited) {
            r.keptEdited << name;
            continue;
        }
        try {
            app::TextFile::writeBytes(target, ours);
            (found == Found::Missing ? r.written : r.replaced) << name;
        } catch (const std::exception& e) {
            r.failures << QString::fromUtf8(e.what());
        }
    }
    return r;
}

} // namespace tovan::reports
