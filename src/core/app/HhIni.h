#pragma once

#include <QString>
#include <QStringList>

namespace tovan::app {

// hh.ini in the workstation folder: date style, base folder, report export folder, feeder
// inventory tracking. A line holding one blank means "not set".
class HhIni {
public:
    static inline const QString NotSet = QStringLiteral(" ");
    static inline const QString UsDate = QStringLiteral("usadate");

    static HhIni defaults();                   // a new installation
    static HhIni read(const QString& path, bool* existed = nullptr); // missing lines read as not set
    void write(const QString& path) const;

    QStringList lines() const { return m_lines; }
    QString line(int n) const { return m_lines.at(n); }
    void setLine(int n, const QString& value) { m_lines[n] = value; }

    bool usDates() const { return m_lines.at(0) == UsDate; }
    QString dateFormat() const { return usDates() ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"); }
    QString baseFolder() const { return m_lines.at(1); }
    QString exportFolder() const { return m_lines.at(2); }
    QString feederTracking() const { return m_lines.at(3); }

private:
    QStringList m_lines{NotSet, NotSet, NotSet, NotSet};
};

} // namespace tovan::app
