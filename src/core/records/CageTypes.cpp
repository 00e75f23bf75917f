/*
 * Keeps the cage types from cages.ini in memory, checks each typed type before appending it, and
 * writes the whole list back only in save(). A missing file reads as an empty list.
 */
#include "CageTypes.h"

#include "app/Prompter.h"
#include "app/SettingsFiles.h"

namespace tovan::records {

using Where = app::SettingsFiles::Where;

QString CageTypes::tooLongMessage() {
    return QStringLiteral("A cage or tub type may be at most %1 characters long.").arg(MaxLength);
}

QString CageTypes::lineBreakMessage() {
    return QStringLiteral("A cage or tub type must be on one line.");
}

QStringList CageTypes::read(const app::SettingsFiles& files) {
    return files.lines(Where::Data, fileName()).value_or(QStringList());
}

CageTypes::CageTypes(const app::SettingsFiles& files) : m_files(files), m_types(read(files)) {}

bool CageTypes::add(const QString& text, app::Prompter& prompter) {
    const QString type = text.trimmed();
    // The box's initial text is treated like empty input: refused without a message.
    if (type.isEmpty() || type == initialText())
        return false;
    // Each type is one line of the file.
    if (type.contains(QLatin1Char('\n')) || type.contains(QLatin1Char('\r'))) {
        prompter.warning(lineBreakMessage());
        return false;
    }
    // Measured after trimming, so blanks at either end never count toward the 50.
    if (type.size() > MaxLength) {
        prompter.warning(tooLongMessage());
        return false;
    }
    m_types << type;
    return true;
}

// Negative and past-the-end rows are refused and change nothing.
bool CageTypes::remove(int row) {
    if (row < 0 || row >= m_types.size())
        return false;
    m_types.removeAt(row);
    return true;
}

// Writes every held line in order, duplicates included.
void CageTypes::save() const {
    m_files.writeLines(Where::Data, fileName(), m_types);
}

} // namespace tovan::records
