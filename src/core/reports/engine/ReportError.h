#pragma once

#include <QString>
#include <stdexcept>

namespace tovan::reports {

// A fault in a report file, a selection formula or a run. message() is what the keeper sees.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

    // "<where>, line L, column C: <what>", where names the file (and the formula, for a run's own).
    static ReportError at(const QString& where, int line, int column, const QString& what) {
        return ReportError(QStringLiteral("%1, line %2, column %3: %4").arg(where).arg(line).arg(column).arg(what));
    }

private:
    QString m_message;
};

} // namespace tovan::reports
