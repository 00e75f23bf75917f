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

private:
    QString m_message;
};

} // namespace tovan::reports
