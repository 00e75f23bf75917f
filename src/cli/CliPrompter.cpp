/*
 * Prints a question with the answer already fixed by --yes, and returns that answer.
 */
#include "CliPrompter.h"

namespace tovan::cli {

bool CliPrompter::ask(const QString& text) {
    m_out << text << (m_yes ? QStringLiteral(" Yes (--yes)") : QStringLiteral(" No (give --yes to answer Yes)"))
          << Qt::endl;
    return m_yes;
}

} // namespace tovan::cli
