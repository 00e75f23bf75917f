#pragma once

#include <QString>
#include <stdexcept>

namespace tovan::legacy {

// A fault in an older data folder: what is wrong, naming the file and, where it applies, the row.
class LegacyError : public std::runtime_error {
public:
    explicit LegacyError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace tovan::legacy
