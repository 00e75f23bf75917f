#pragma once

#include <QString>

namespace tovan::app {

// The three folders settings live in. Each path ends with a separator.
struct Folders {
    QString program; // workstation settings (hh.ini, flag files, layouts)
    QString base;    // filter.ini, Reports, customreports, backups
    QString data;    // base + "Data/": the store and the data-wide settings

    QString programFile(const QString& name) const { return program + name; }
    QString baseFile(const QString& name) const { return base + name; }
    QString dataFile(const QString& name) const { return data + name; }
    QString databaseFile() const { return data + QStringLiteral("hh.sqlite3"); }

    static QString withSeparator(const QString& folder);
    static Folders forBase(const QString& program, const QString& base);
};

} // namespace tovan::app
