#pragma once

#include "Folders.h"

#include <QStringList>
#include <optional>

namespace tovan::app {

// Flag files (presence = on) and short settings files in the program, base and data folders.
class SettingsFiles {
public:
    enum class Where { Program, Base, Data };

    explicit SettingsFiles(Folders folders) : m_folders(std::move(folders)) {}
    const Folders& folders() const { return m_folders; }
    QString path(Where where, const QString& name) const;

    bool flag(Where where, const QString& name) const;
    // On writes an empty file (replacing any), off deletes it; switching on one member of an
    // exclusive pair switches the other off.
    void setFlag(Where where, const QString& name, bool on) const;
    static QString exclusivePartner(const QString& name);

    // Settings files hold a few lines: a file of megabytes by such a name, brought in from an
    // archive or an older data folder, is no settings file and is refused, never read. The
    // navigation outline (tree.ini) holds a line per active animal and may be larger.
    static constexpr qint64 MaxFileBytes = qint64(1) << 20;
    static constexpr qint64 MaxOutlineBytes = qint64(64) << 20;
    static bool isSettingsFile(const QString& fileName); // *.ini
    // The most a settings file of that name may hold.
    static qint64 maxBytes(const QString& fileName);

    std::optional<QStringList> lines(Where where, const QString& name) const;
    // Line n (0-based) or fallback when the file or the line is missing.
    QString line(Where where, const QString& name, int n, const QString& fallback) const;
    void writeLines(Where where, const QString& name, const QStringList& lines) const;

private:
    Folders m_folders;
};

} // namespace tovan::app
