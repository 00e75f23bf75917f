#pragma once

#include "reports/engine/ReportEngine.h"

#include <optional>

namespace tovan::cli {

// A --param value in the form its parameter takes: a text, a date as yyyy-mm-dd, or a date range
// as FROM..TO. Nothing, with `why` set, when it is not one.
std::optional<reports::ParameterValue> parameterValue(const reports::ParameterDefinition& paramDef,
                                                      const QString& value, QString& why);

// "INDEX=VALUE" of --param; nothing when it is not that shape.
std::optional<std::pair<int, QString>> parameterArg(const QString& arg);

} // namespace tovan::cli
