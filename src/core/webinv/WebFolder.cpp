/*
 * Keeps the program's own subfolders of the web inventory folder in a manifest file, one sorted
 * name per line, and confines every deletion and composed path to that folder. listed and
 * writeListed read and rewrite the manifest. isForeign and makeTopFolder consult and grow it,
 * clear shrinks it as folders go, and inside checks every composed path against the cleaned root.
 */
#include "WebFolder.h"

#include "app/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace tovan::webinv {

WebFolder::WebFolder(const QString& folder) : m_root(QDir::cleanPath(QDir(folder).absolutePath())) {}

QSet<QString> WebFolder::listed() const {
    QSet<QString> out;
    // A missing manifest gives an empty set, so every existing subfolder then counts as foreign.
    if (const auto lines = app::TextFile::readLines(QDir(m_root).filePath(manifestName())))
        for (const QString& l : *lines)
            if (!l.trimmed().isEmpty())
                out.insert(l.trimmed());
    return out;
}

void WebFolder::writeListed(const QSet<QString>& names) const {
    QStringList lines(names.cbegin(), names.cend());
    std::sort(lines.begin(), lines.end());
    app::TextFile::writeLines(QDir(m_root).filePath(manifestName()), lines);
}

bool WebFolder::isForeign(const QString& name) const {
    const QFileInfo info(QDir(m_root).filePath(name));
    // A dangling link counts as present, since exists() follows links and would miss it.
    return (info.exists() || info.isSymLink()) && !listed().contains(name);
}

bool WebFolder::clear(QString* failed) {
    QDir root(m_root);
    if (root.exists(QStringLiteral("index.htm")) && !root.remove(QStringLiteral("index.htm"))) {
        *failed = root.filePath(QStringLiteral("index.htm"));
        return false;
    }
    QSet<QString> ours = listed();
    const QSet<QString> all = ours;
    for (const QString& name : all) {
        if (name == QLatin1String("..") || name == QLatin1String(".") || name.contains(QLatin1Char('/')) ||
            name.contains(QLatin1Char('\\')))
            continue; // never a way out of the folder, whatever the manifest says
        const QString path = root.filePath(name);
        const QFileInfo info(path);
        // A link is removed as a link: what it points at is not ours.
        const bool gone = !info.exists() && !info.isSymLink() ? true
                          : info.isSymLink()                  ? QFile::remove(path)
                                                              : QDir(path).removeRecursively();
        if (!gone) {
            // The manifest is rewritten without the names already deleted, so the next run retries
            // only what is left.
            writeListed(ours);
            *failed = path;
            return false;
        }
        ours.remove(name);
    }
    writeListed(ours);
    return true;
}

QString WebFolder::inside(const QStringList& parts) const {
    QString path = m_root;
    for (const QString& p : parts)
        path += QLatin1Char('/') + p;
    const QString clean = QDir::cleanPath(path);
    // Example: {"..", "x"} cleans to a sibling of the root and is refused. An empty part is
    // refused too, and no parts at all gives the root itself, which lacks the trailing separator.
    if (!clean.startsWith(m_root + QLatin1Char('/')) || parts.contains(QString()))
        throw std::runtime_error(
            QStringLiteral("%1 is outside the web inventory folder.").arg(QDir::toNativeSeparators(clean)).toStdString());
    return clean;
}

bool WebFolder::makeTopFolder(const QString& name) {
    QSet<QString> ours = listed();
    // The name is listed before mkpath, so a folder that was made and then left by a stopped run
    // is still the program's own next time and not foreign.
    if (!ours.contains(name)) {
        ours.insert(name);
        writeListed(ours);
    }
    return QDir().mkpath(inside({name}));
}

} // namespace tovan::webinv
