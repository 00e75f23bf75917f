/*
 * Exact rational arithmetic for probabilities. Each operation widens its operands to 128-bit
 * integers and forms the raw numerator and denominator. reducedFraction then fixes the sign and
 * divides out the greatest common divisor, and only after that checks that both parts fit back
 * into 64 bits. A result still too big after reduction throws FractionOverflow; a zero denominator
 * throws std::domain_error.
 */
#include "Fraction.h"

#include <QRegularExpression>
#include <limits>
#include <optional>

namespace tovan::genetics {

namespace {

__extension__ typedef __int128 Wide;

Wide wideGcd(Wide a, Wide b) {
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    while (b != 0) {
        const Wide t = a % b;
        a = b;
        b = t;
    }
    return a;
}

bool fitsIn64(Wide v) {
    // The 64-bit minimum itself is refused, so every part that is kept can be negated within
    // qint64.
    return v >= Wide(std::numeric_limits<qint64>::min()) + 1 && v <= Wide(std::numeric_limits<qint64>::max());
}

Fraction reducedFraction(Wide num, Wide den) {
    if (den == 0)
        throw std::domain_error("A probability was divided by zero.");
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const Wide g = wideGcd(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    if (!fitsIn64(num) || !fitsIn64(den))
        throw FractionOverflow();
    return Fraction(qint64(num), qint64(den));
}

} // namespace

FractionOverflow::FractionOverflow()
    : std::runtime_error("Too many traits to work out exactly at once: leave some out and try again.") {}

Fraction::Fraction(qint64 numerator, qint64 denominator) {
    if (denominator == 0)
        throw std::domain_error("A fraction cannot have a zero denominator.");
    Wide n = numerator, d = denominator;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const Wide g = wideGcd(n, d);
    if (g > 1) {
        n /= g;
        d /= g;
    }
    if (!fitsIn64(n) || !fitsIn64(d))
        throw FractionOverflow();
    m_num = qint64(n);
    m_den = qint64(d);
}

Fraction Fraction::operator+(const Fraction& o) const {
    // Example: 1/6 + 1/3 gives (1·3 + 1·6) / 18 = 9/18, which is reduced to 1/2.
    return reducedFraction(Wide(m_num) * o.m_den + Wide(o.m_num) * m_den, Wide(m_den) * o.m_den);
}

Fraction Fraction::operator-(const Fraction& o) const {
    return reducedFraction(Wide(m_num) * o.m_den - Wide(o.m_num) * m_den, Wide(m_den) * o.m_den);
}

Fraction Fraction::operator*(const Fraction& o) const {
    return reducedFraction(Wide(m_num) * o.m_num, Wide(m_den) * o.m_den);
}

Fraction Fraction::operator/(const Fraction& o) const {
    // Dividing by a zero fraction makes the denominator 0, so reducedFraction throws domain_error.
    return reducedFraction(Wide(m_num) * o.m_den, Wide(m_den) * o.m_num);
}

std::strong_ordering Fraction::operator<=>(const Fraction& o) const {
    // Cross-multiplying is exact in 128 bits and keeps the order because both denominators are
    // positive.
    const Wide l = Wide(m_num) * o.m_den, r = Wide(o.m_num) * m_den;
    return l < r   ? std::strong_ordering::less
           : l > r ? std::strong_ordering::greater
                   : std::strong_ordering::equal;
}

QString Fraction::text() const {
    return m_den == 1 ? QString::number(m_num) : QStringLiteral("%1/%2").arg(m_num).arg(m_den);
}

std::optional<Fraction> Fraction::fromDecimal(const QString& text) {
    // One to nine digits, then optionally a point or comma and one to six decimals. There is no
    // sign, so negatives are refused, and the largest scaled numerator has 15 digits.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,9})(?:[.,](\\d{1,6}))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString decimals = m.captured(2);
    qint64 scale = 1;
    for (int i = 0; i < decimals.size(); ++i)
        scale *= 10;
    // Example: "1.05" gives 1 × 100 + 5 = 105 over 100, which is reduced to 21/20; "2" gives 2/1.
    return Fraction(m.captured(1).toLongLong() * scale + (decimals.isEmpty() ? 0 : decimals.toLongLong()),
                    scale);
}

} // namespace tovan::genetics
