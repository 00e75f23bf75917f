/*
 * Fills the start-up folders from the environment and the home folder, and predicts the base
 * folder a start would open.
 */
#include "StartupOptions.h"

#include "Folders.h"
#include "HhIni.h"

#include <QDir>
#include <QStandardPaths>

namespace tovan::app {

StartupOptions StartupOptions::resolved() const {
    StartupOptions r = *this;
    // An unset or empty TOVAN_WORKSTATION falls through to the config location.
    if (r.workstation.isEmpty())
        r.workstation = qEnvironmentVariable("TOVAN_WORKSTATION");
    if (r.workstation.isEmpty())
        r.workstation = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/tovan/");
    if (r.defaultBase.isEmpty())
        r.defaultBase = QDir::homePath() + QStringLiteral("/Tovan/");
    // Workstation and override become absolute with a trailing separator; the default base only
    // gets the separator.
    r.workstation = Folders::withSeparator(QDir(r.workstation).absolutePath());
    r.defaultBase = Folders::withSeparator(r.defaultBase);
    if (!r.baseOverride.isEmpty())
        r.baseOverride = Folders::withSeparator(QDir(r.baseOverride).absolutePath());
    return r;
}

QString StartupOptions::plannedBase() const {
    if (!baseOverride.isEmpty())
        return baseOverride;
    const QString named = HhIni::read(workstation + QStringLiteral("hh.ini")).baseFolder();
    // Blank or whitespace-only, as start treats it, falls back to the default.
    return named.trimmed().isEmpty() ? defaultBase : named;
}

} // namespace tovan::app
