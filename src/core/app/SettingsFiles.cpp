/*
 * Maps a folder kind and a file name to a path, and reads or writes flag files and short line
 * files there. A flag is on when its file exists; switching one on writes an empty file and
 * switches its exclusive partner off.
 */
#include "SettingsFiles.h"

#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace tovan::app {

QString SettingsFiles::path(Where where, const QString& name) const {
    switch (where) {
    case Where::Program: return m_folders.programFile(name);
    case Where::Base: return m_folders.baseFile(name);
    case Where::Data: return m_folders.dataFile(name);
    }
    // Reached only for a value outside the three kinds; the bare name is returned.
    return name;
}

bool SettingsFiles::flag(Where where, const QString& name) const { return QFileInfo::exists(path(where, name)); }

QString SettingsFiles::exclusivePartner(const QString& name) {
    // Each pair is looked up both ways: backup.ini gives backupremind.ini and backupremind.ini
    // gives backup.ini; any other name gives empty.
    static const QList<QPair<QString, QString>> pairs{
        {QStringLiteral("backup.ini"), QStringLiteral("backupremind.ini")},
        {QStringLiteral("4x6.ini"), QStringLiteral("5x7.ini")},
        {QStringLiteral("labelstandard.ini"), QStringLiteral("labelfreedom.ini")}};
    for (const auto& p : pairs) {
        if (p.first == name)
            return p.second;
        if (p.second == name)
            return p.first;
    }
    return {};
}

void SettingsFiles::setFlag(Where where, const QString& name, bool on) const {
    const QString file = path(where, name);
    if (on) {
        TextFile::writeBytes(file, {});
        const QString partner = exclusivePartner(name);
        // Switching the partner off does not recurse further.
        if (!partner.isEmpty())
            setFlag(where, partner, false);
    } else if (QFileInfo::exists(file) && !QFile::remove(file)) {
        // A flag file that cannot be deleted throws; an absent file is no error.
        throw std::runtime_error(QStringLiteral("Cannot delete %1").arg(file).toStdString());
    }
}

bool SettingsFiles::isSettingsFile(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
}

qint64 SettingsFiles::maxBytes(const QString& fileName) {
    // tree.ini in any letter case may hold 64 MiB, every other name 1 MiB.
    return fileName.compare(QLatin1String("tree.ini"), Qt::CaseInsensitive) == 0 ? MaxOutlineBytes : MaxFileBytes;
}

std::optional<QStringList> SettingsFiles::lines(Where where, const QString& name) const {
    return TextFile::readLines(path(where, name));
}

QString SettingsFiles::line(Where where, const QString& name, int n, const QString& fallback) const {
    const auto all = lines(where, name);
    if (!all || n >= all->size())
        return fallback;
    return all->at(n);
}

void SettingsFiles::writeLines(Where where, const QString& name, const QStringList& lines) const {
    TextFile::writeLines(path(where, name), lines);
}

} // namespace tovan::app
