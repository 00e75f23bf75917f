/*
 * Builds the store's error, keeping the QString message beside its std::string copy, and picks the
 * text to show for any exception.
 */
#include "StoreError.h"

namespace tovan::store {

StoreError::StoreError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}

QString errorText(const std::exception& e) {
    if (const auto* se = dynamic_cast<const StoreError*>(&e))
        return se->message();
    return QString::fromUtf8(e.what());
}

} // namespace tovan::store
