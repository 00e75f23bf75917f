#include "WindowLayout.h"

#include <QSettings>
#include <QWidget>

namespace tovan::ui {

namespace {

QString key(const QString& section) { return section + QStringLiteral("/geometry"); }

} // namespace

QString WindowLayout::fileName() { return QStringLiteral("WIN.INI"); }

bool WindowLayout::restore(QWidget* window, const QString& programFolder, const QString& section) {
    const QSettings ini(programFolder + fileName(), QSettings::IniFormat);
    const QByteArray geometry = ini.value(key(section)).toByteArray();
    // Qt brings a place saved on a screen that is gone back onto one that is there.
    return !geometry.isEmpty() && window->restoreGeometry(geometry);
}

void WindowLayout::save(const QWidget* window, const QString& programFolder, const QString& section) {
    QSettings ini(programFolder + fileName(), QSettings::IniFormat);
    ini.setValue(key(section), window->saveGeometry());
    ini.sync();
}

} // namespace tovan::ui
