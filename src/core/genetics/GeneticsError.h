#pragma once

#include <QString>
#include <stdexcept>

namespace tovan::genetics {

// A genetics command refused, with the reason for the keeper; nothing was changed.
class GeneticsError : public std::runtime_error {
public:
    explicit GeneticsError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace tovan::genetics
