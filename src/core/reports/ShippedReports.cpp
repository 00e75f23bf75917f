#include "ShippedReports.h"

#include "ShippedReportHistory.h"
#include "app/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // Read at every start for every file: a plain scan of the lines, stopping at the first match.
    qsizetype at = 0;
    while (at < content.size()) {
        qsizetype end = content.indexOf('\n', at);
        if (end < 0)
            end = content.size();
        const QByteArray line = content.mid(at, end - at).trimmed();
        at = end + 1;
        if (line.size() < 8 || qstrnicmp(line.constData(), "version", 7) != 0 || (line.at(7) != ' ' && line.at(7) != '\t'))
            continue;
        const QByteArray number = line.mid(8).trimmed();
        bool ok = false;
        const int v = number.size() <= 9 ? number.toInt(&ok) : 0;
        if (ok && v >= 0 && !number.startsWith('+'))
            return v;
    }
    return 0;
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
