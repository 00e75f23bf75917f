#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>
#include <stdexcept>

namespace tovan::genetics {

// Thrown when a result needs more digits than an exact fraction keeps (a pairing of very many
// traits at once): the keeper is told to work out fewer traits together.
class FractionOverflow : public std::runtime_error {
public:
    FractionOverflow();
};

// An exact probability (or any rational number): always reduced, the denominator positive.
// Sums and products are worked in 128 bits and reduced before they are kept in 64.
class Fraction {
public:
    constexpr Fraction() = default;
    Fraction(qint64 numerator, qint64 denominator = 1);

    qint64 numerator() const { return m_num; }
    qint64 denominator() const { return m_den; }
    bool isZero() const { return m_num == 0; }
    bool isOne() const { return m_num == m_den; }
    double toDouble() const { return double(m_num) / double(m_den); }

    Fraction operator+(const Fraction& o) const;
    Fraction operator-(const Fraction& o) const;
    Fraction operator*(const Fraction& o) const;
    Fraction operator/(const Fraction& o) const;
    Fraction& operator+=(const Fraction& o) { return *this = *this + o; }
    Fraction& operator*=(const Fraction& o) { return *this = *this * o; }
    bool operator==(const Fraction& o) const { return m_num == o.m_num && m_den == o.m_den; }
    std::strong_ordering operator<=>(const Fraction& o) const;

    // "3/4", "1" or "0".
    QString text() const;
    // An exact decimal number as typed ("1.5", "66"), nothing when it is not one.
    static std::optional<Fraction> fromDecimal(const QString& text);

private:
    qint64 m_num = 0;
    qint64 m_den = 1;
};

} // namespace tovan::genetics
