/*
 * Resolves the value each report parameter has in one run, falling back to the defaults saved in
 * the report file, and formats it for a page. Missing or inverted values are reported with the
 * run's where text.
 */
#include "RunParameters.h"

#include "ReportError.h"

namespace tovan::reports {

// Searches linearly by name, ignoring case; the first match wins.
const ParameterDefinition* RunParameters::paramDef(const QString& name) const {
    for (const ParameterDefinition& s : m_specs)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

ParameterValue RunParameters::value(const ParameterDefinition& paramDef) const {
    // A parameter the run did not answer reads as an empty ParameterValue, which the cases below
    // treat as no value.
    ParameterValue v = m_values.value(paramDef.index);
    const auto noValue = [&] {
        return ReportError(QStringLiteral("%1: no value was given for the parameter {?%2}.").arg(m_where, paramDef.name));
    };
    switch (paramDef.kind) {
    case ParameterDefinition::Kind::Text:
        if (v.values.isEmpty())
            v.values = paramDef.defaultValues;
        if (v.values.isEmpty())
            throw noValue();
        break;
    case ParameterDefinition::Kind::Date:
        if (!v.from.isValid() && !paramDef.defaultValues.isEmpty())
            v.from = QDate::fromString(paramDef.defaultValues.first(), Qt::ISODate);
        if (!v.from.isValid())
            throw noValue();
        break;
    case ParameterDefinition::Kind::DateRange:
        // Defaults fill a range only when the run gave neither end and exactly two defaults exist;
        // a run giving just one end is refused. A default that is not an ISO date reads as invalid
        // and is refused too.
        if (!v.from.isValid() && !v.to.isValid() && paramDef.defaultValues.size() == 2) {
            v.from = QDate::fromString(paramDef.defaultValues.at(0), Qt::ISODate);
            v.to = QDate::fromString(paramDef.defaultValues.at(1), Qt::ISODate);
        }
        if (!v.from.isValid() || !v.to.isValid())
            throw noValue();
        // Equal ends are allowed and give a one-day range.
        if (v.from > v.to)
            throw ReportError(QStringLiteral("%1: the date range of {?%2} ends before it starts.").arg(m_where, paramDef.name));
        break;
    }
    return v;
}

QString RunParameters::display(const QString& name, const QString& dateFormat) const {
    const ParameterDefinition* s = paramDef(name);
    if (!s)
        return QString();
    // value throws when no value can be found, so display does too for a known name. An unknown
    // name gives an empty string instead.
    const ParameterValue v = value(*s);
    switch (s->kind) {
    case ParameterDefinition::Kind::Text: return v.values.join(QStringLiteral(", "));
    case ParameterDefinition::Kind::Date: return v.from.toString(dateFormat);
    case ParameterDefinition::Kind::DateRange:
        return v.from.toString(dateFormat) + QStringLiteral(" - ") + v.to.toString(dateFormat);
    }
    return QString();
}

} // namespace tovan::reports
