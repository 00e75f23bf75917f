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

    std::optional<QStringList> lines(Where where, const QString& name) const;
    // Line n (0-based) or fallback when the file or the line is missing.
    QString line(Where where, const QString& name, int n, const QString& fallback) const;
    void writeLines(Where where, const QString& name, const QStringList& lines) const;

private:
    Folders m_folders;
};

} // namespace tovan::app
