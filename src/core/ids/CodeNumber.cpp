/*
 * Converts between counters and fixed-width scan codes, refusing with a Conversion StoreError
 * whatever does not fit.
 */
#include "CodeNumber.h"

#include "store/StoreError.h"

namespace tovan::ids::CodeNumber {

using store::StoreError;

// format(42, 5) gives "00042"; 123456 at width 5, or any negative number, is refused.
QString format(qint64 number, int width) {
    const QString digits = QString::number(number);
    if (number < 0 || digits.size() > width)
        throw StoreError(StoreError::Kind::Conversion,
                         QStringLiteral("No more codes: %1 does not fit in a %2-digit code.").arg(digits).arg(width));
    return digits.rightJustified(width, QLatin1Char('0'));
}

// " 12 " gives 12. With emptyValue 0 an empty counter falls through to toLongLong, which fails, so
// it is refused; "-3" is refused too.
qint64 parseCounter(const QString& counter, const QString& counterName, qint64 emptyValue) {
    const QString t = counter.trimmed();
    if (t.isEmpty() && emptyValue > 0)
        return emptyValue;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0)
        throw StoreError(StoreError::Kind::Conversion,
                         QStringLiteral("'%1' is not a valid integer value (%2).").arg(t, counterName));
    return n;
}

} // namespace tovan::ids::CodeNumber
