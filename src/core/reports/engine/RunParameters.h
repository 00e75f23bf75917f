#pragma once

#include "ReportEngine.h"

namespace tovan::reports {

// A report's parameters with the values of one run: the run's answer by index, else the values
// saved in the file as defaults.
class RunParameters {
public:
    RunParameters(const QList<ParameterDefinition>& paramDefs, const QMap<int, ParameterValue>& values, QString where)
        : m_specs(paramDefs), m_values(values), m_where(std::move(where)) {}

    // The parameter of that name (case ignored), or nullptr.
    const ParameterDefinition* paramDef(const QString& name) const;
    // The value to use; throws ReportError when the run gave none and the file saves none.
    ParameterValue value(const ParameterDefinition& paramDef) const;
    // As the keeper reads it on a page: values joined by ", ", a date range as "from - to".
    QString display(const QString& name, const QString& dateFormat) const;

private:
    QList<ParameterDefinition> m_specs;
    QMap<int, ParameterValue> m_values;
    QString m_where;
};

} // namespace tovan::reports
