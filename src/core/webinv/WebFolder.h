#pragma once

#include <QSet>
#include <QString>

namespace tovan::webinv {

// The web inventory folder and the subfolders the program made in it, listed in a hidden
// manifest there. Only listed folders are ever deleted, and no path is written outside it.
class WebFolder {
public:
    explicit WebFolder(const QString& folder);

    static QString manifestName() { return QStringLiteral(".thdinv-folders"); }
    QString path() const { return m_root; }

    // root/name exists and is not one of the program's folders (with no manifest yet: any
    // subfolder). Such a folder is never deleted and never written into.
    bool isForeign(const QString& name) const;
    // Deletes index.htm and every listed subfolder. False (with the path) when one resists.
    bool clear(QString* failed);

    // root/parts..., checked to stay inside the folder; throws std::runtime_error otherwise.
    QString inside(const QStringList& parts) const;
    // Creates root/name when missing and lists it before anything is written into it.
    bool makeTopFolder(const QString& name);

private:
    QSet<QString> listed() const;
    void writeListed(const QSet<QString>& names) const;

    QString m_root; // clean, without a trailing separator
};

} // namespace tovan::webinv
