#include "RunParameters.h"

#include "ReportError.h"

namespace tovan::reports {

const ParameterSpec* RunParameters::spec(const QString& name) const {
    for (const ParameterSpec& s : m_specs)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

ParameterValue RunParameters::value(const ParameterSpec& spec) const {
    ParameterValue v = m_values.value(spec.index);
    const auto noValue = [&] {
        return ReportError(QStringLiteral("%1: no value was given for the parameter {?%2}.").arg(m_where, spec.name));
    };
    switch (spec.kind) {
    case ParameterSpec::Kind::Text:
        if (v.values.isEmpty())
            v.values = spec.defaultValues;
        if (v.values.isEmpty())
            throw noValue();
        break;
    case ParameterSpec::Kind::Date:
        if (!v.from.isValid() && !spec.defaultValues.isEmpty())
            v.from = QDate::fromString(spec.defaultValues.first(), Qt::ISODate);
        if (!v.from.isValid())
            throw noValue();
        break;
    case ParameterSpec::Kind::DateRange:
        if (!v.from.isValid() && !v.to.isValid() && spec.defaultValues.size() == 2) {
            v.from = QDate::fromString(spec.defaultValues.at(0), Qt::ISODate);
            v.to = QDate::fromString(spec.defaultValues.at(1), Qt::ISODate);
        }
        if (!v.from.isValid() || !v.to.isValid())
            throw noValue();
        if (v.from > v.to)
            throw ReportError(QStringLiteral("%1: the date range of {?%2} ends before it starts.").arg(m_where, spec.name));
        break;
    }
    return v;
}

QString RunParameters::display(const QString& name, const QString& dateFormat) const {
    const ParameterSpec* s = spec(name);
    if (!s)
        return QString();
    const ParameterValue v = value(*s);
    switch (s->kind) {
    case ParameterSpec::Kind::Text: return v.values.join(QStringLiteral(", "));
    case ParameterSpec::Kind::Date: return v.from.toString(dateFormat);
    case ParameterSpec::Kind::DateRange:
        return v.from.toString(dateFormat) + QStringLiteral(" - ") + v.to.toString(dateFormat);
    }
    return QString();
}

} // namespace tovan::reports
