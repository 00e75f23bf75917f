#include "ShippedReports.h"

#include "ShippedReportHistory.h"
#include "app/ProgramData.h"
#include "app/TextFile.h"

#include "ShippedReportList.inc"

#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QSet>

#include <sys/stat.h>

namespace tovan::reports {

namespace {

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

// What the last start found in the folder: a file whose size and time are as recorded, of a
// program whose shipped files are as recorded, needs no reading. Every start checks every file
// otherwise, which grows with the catalogue.
const QString checkFile = QStringLiteral(".shipped-check");

// Size and modification time straight from the file system: going through QDateTime reads the
// time zone for every file.
QByteArray fileLine(const QString& name, const QString& path, bool* exists) {
    struct stat st {};
    *exists = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    if (!*exists)
        return {};
    const qint64 msecs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return name.toUtf8() + '\t' + QByteArray::number(qint64(st.st_size)) + '\t' + QByteArray::number(msecs) + '\n';
}

QSet<QByteArray> lastCheck(const QString& folder, const QByteArray& stamp) {
    QFile f(folder + checkFile);
    if (!f.open(QIODevice::ReadOnly) || f.readLine().trimmed() != stamp)
        return {};
    QSet<QByteArray> lines;
    while (!f.atEnd())
        lines.insert(f.readLine());
    return lines;
}

} // namespace

QStringList ShippedReports::names() {
    QStringList out;
    for (const char* name : shippedReportNames)
        out << QString::fromUtf8(name);
    return out;
}

QByteArray ShippedReports::contents(const QString& name) {
    const QString folder = app::ProgramData::reportsFolder();
    if (folder.isEmpty())
        return QByteArray();
    QFile f(folder + name);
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
    if (app::ProgramData::reportsFolder().isEmpty()) {
        r.failures << QStringLiteral("The report files that come with the program were not found (looked in %1); "
                                     "the Reports folder is left as it is.")
                          .arg(app::ProgramData::placesLooked());
        return r;
    }
    const QString folder = QDir(reportsFolder).absolutePath() + QLatin1Char('/');
    const QStringList shipped = names();
    const QByteArray stamp(shippedReportsStamp);
    const QSet<QByteArray> checked = lastCheck(folder, stamp);
    QSet<QByteArray> found;
    for (const QString& name : shipped) {
        const QString target = folder + name;
        bool exists = false;
        const QByteArray before = fileLine(name, target, &exists);
        if (exists && checked.contains(before)) {
            found.insert(before);
            continue;
        }
        const QByteArray ours = contents(name);
        if (ours.isEmpty()) {
            // A broken installation: the keeper's copy, if any, stays as it is.
            r.failures << QStringLiteral("The report file %1 that comes with the program cannot be read from %2.")
                              .arg(name, QDir::toNativeSeparators(app::ProgramData::reportsFolder()));
            continue;
        }
        const Found there = whatIsThere(name, target, ours);
        if (there == Found::Edited)
            r.keptEdited << name;
        if (there == Found::Missing || there == Found::Outdated) {
            try {
                app::TextFile::writeBytes(target, ours);
                (there == Found::Missing ? r.written : r.replaced) << name;
            } catch (const std::exception& e) {
                r.failures << QString::fromUtf8(e.what());
            }
        }
        const QByteArray after = fileLine(name, target, &exists);
        // An edited copy is named again at the next start, so its debug message is not lost.
        if (exists && there != Found::Edited)
            found.insert(after);
    }
    if (found != checked) {
        QByteArray check = stamp + '\n';
        for (const QByteArray& line : std::as_const(found))
            check += line;
        try {
            app::TextFile::writeBytes(folder + checkFile, check);
        } catch (const std::exception&) {
            // A folder the keeper may not write to is checked in full at every start.
        }
    }
    return r;
}

} // namespace tovan::reports
