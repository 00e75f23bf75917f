/*
 * Reads and writes the four-line hh.ini through TextFile and falls back to the defaults when the
 * file cannot be read.
 */
#include "HhIni.h"

#include "TextFile.h"

#include <QLocale>

namespace tovan::app {

HhIni HhIni::defaults() {
    HhIni ini;
    if (QLocale::system().territory() == QLocale::UnitedStates)
        ini.m_lines[0] = UsDate;
    return ini;
}

HhIni HhIni::read(const QString& path, bool* existed) {
    HhIni ini;
    const auto lines = TextFile::readLines(path);
    if (existed)
        *existed = lines.has_value();
    if (!lines)
        return defaults();
    // Only the first four lines are read; a shorter file keeps NotSet in the lines it lacks.
    for (int i = 0; i < 4 && i < lines->size(); ++i)
        ini.m_lines[i] = lines->at(i);
    return ini;
}

void HhIni::write(const QString& path) const { TextFile::writeLines(path, m_lines); }

} // namespace tovan::app
