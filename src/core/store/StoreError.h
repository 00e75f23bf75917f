#pragma once

#include <QString>
#include <stdexcept>

namespace tovan::store {

// The one error kind of the table engine: carries the engine's message.
class StoreError : public std::runtime_error {
public:
    // Damaged: a store start-up must not open (empty, foreign, lacking tables of keeper records).
    enum class Kind { Engine, DuplicateKey, TooLong, Busy, Conversion, NotFound, Damaged };

    StoreError(Kind kind, const QString& message);
    explicit StoreError(const QString& message) : StoreError(Kind::Engine, message) {}

    Kind kind() const { return m_kind; }
    bool isDuplicateKey() const { return m_kind == Kind::DuplicateKey; }
    QString message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

// The text to show for any failure: the engine's message for a StoreError, else what() as UTF-8.
QString errorText(const std::exception& e);

} // namespace tovan::store
