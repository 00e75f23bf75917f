#pragma once

#include "app/StartupOptions.h"

#include <QTemporaryDir>

namespace tovan::test {

// A throwaway workstation folder and base folder for one test.
class TestFolders {
public:
    TestFolders();
    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    QString workstation() const { return root() + QStringLiteral("ws/"); }
    QString base() const { return root() + QStringLiteral("base/"); }
    QString data() const { return base() + QStringLiteral("Data/"); }
    // Options naming the workstation; the default base is base(), made at the first start without
    // a question.
    app::StartupOptions options() const;
    // Writes hh.ini naming base() as the base folder.
    void writeHhIni(const QString& dateStyle = QStringLiteral(" ")) const;

private:
    QTemporaryDir m_dir;
};

} // namespace tovan::test
