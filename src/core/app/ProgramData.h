#pragma once

#include <QString>

namespace tovan::app {

// Where the files that come with the program are read (the shipped report files): share/tovan
// beside the bin folder of an installed program (/usr/bin/tovan reads /usr/share/tovan, wherever
// the package was unpacked), else the source tree a build-folder program was built from. Only
// read: a keeper's data never goes there.
namespace ProgramData {

// The folder, with a trailing slash; empty when neither has the shipped files.
QString folder();
// folder() + "reports/".
QString reportsFolder();
// The rule behind folder(), for a program in programDir built from sourceDir (empty: none).
QString folderFor(const QString& programDir, const QString& sourceDir);
// The places folder() looks, for a message when none has the files.
QString placesLooked();

} // namespace ProgramData

} // namespace tovan::app
