#pragma once

#include <QDate>
#include <QString>

namespace tovan::app {

// The program's version, set in one place (the project version in CMakeLists.txt), and the day
// it was built. tovan-cli --version, the About window, the package and every backup archive
// read it here.
namespace ProgramVersion {

QString number();      // "4.8.2.202"
QDate buildDate();
QString versionText(); // "Version 4.8.2.202", as the About window shows it
QString buildText();   // "Built 2026-01-31"
// "Tovan Husbandry Database 4.8.2.202 (built 2026-01-31)": the --version line and the comment
// of a backup archive, naming the program that wrote it.
QString description();

} // namespace ProgramVersion

} // namespace tovan::app
