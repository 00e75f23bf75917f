/*
 * Makes the temporary workstation and base folders as soon as it is built, and produces startup
 * options and an hh.ini that name them.
 */
#include "TestFolders.h"

#include "app/TextFile.h"

#include <QDir>

namespace tovan::test {

TestFolders::TestFolders() {
    QDir().mkpath(workstation());
    QDir().mkpath(base());
}

app::StartupOptions TestFolders::options() const {
    app::StartupOptions o;
    o.workstation = workstation();
    o.defaultBase = base();
    o.missingStore = app::StartupOptions::MissingStore::Create; // as `tovan-cli init` does
    return o;
}

void TestFolders::writeHhIni(const QString& dateStyle) const {
    // Four lines: the date style, the base folder, a single space and "true".
    app::TextFile::writeLines(workstation() + QStringLiteral("hh.ini"),
                              {dateStyle, base(), QStringLiteral(" "), QStringLiteral("true")});
}

} // namespace tovan::test
