/*
 * Turns the text of a --param argument into a report parameter value. parameterArg splits
 * INDEX=VALUE, and parameterValue reads VALUE in the form the definition's kind asks for, setting
 * why when it cannot.
 */
#include "ParameterArgs.h"

namespace tovan::cli {

std::optional<reports::ParameterValue> parameterValue(const reports::ParameterDefinition& paramDef,
                                                      const QString& value, QString& why) {
    reports::ParameterValue v;
    switch (paramDef.kind) {
    case reports::ParameterDefinition::Kind::Text:
        // Text is taken as typed, with no check.
        v.values << value;
        return v;
    case reports::ParameterDefinition::Kind::Date:
        v.from = QDate::fromString(value, Qt::ISODate);
        if (!v.from.isValid()) {
            why = QStringLiteral("Parameter %1 ({?%2}) takes a date as yyyy-mm-dd.").arg(paramDef.index).arg(paramDef.name);
            return std::nullopt;
        }
        return v;
    case reports::ParameterDefinition::Kind::DateRange:
        // The text is split at the first "..", so 2023-01-01..2023-03-31 gives both ends. A lone
        // date fails the contains check and gets the range message.
        v.from = QDate::fromString(value.section(QStringLiteral(".."), 0, 0), Qt::ISODate);
        v.to = QDate::fromString(value.section(QStringLiteral(".."), 1), Qt::ISODate);
        if (!value.contains(QStringLiteral("..")) || !v.from.isValid() || !v.to.isValid()) {
            why = QStringLiteral("Parameter %1 ({?%2}) takes FROM..TO, dates as yyyy-mm-dd.")
                      .arg(paramDef.index)
                      .arg(paramDef.name);
            return std::nullopt;
        }
        return v;
    }
    // A kind the switch does not list gives no value and leaves why unset.
    return std::nullopt;
}

std::optional<std::pair<int, QString>> parameterArg(const QString& arg) {
    bool ok = false;
    // The index is the text before the first "=", and the value is everything after it, so 2=a=b
    // gives 2 and "a=b".
    const int index = arg.section(QLatin1Char('='), 0, 0).toInt(&ok);
    // A bare number such as "5" parses as an index but has no "=", so it is refused; a negative
    // index is refused too.
    if (!ok || !arg.contains(QLatin1Char('=')) || index < 0)
        return std::nullopt;
    return std::pair{index, arg.section(QLatin1Char('='), 1)};
}

} // namespace tovan::cli
