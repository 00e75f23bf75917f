#pragma once

#include "FormulaParser.h"
#include "ReportDefinition.h"

#include <QMap>

namespace tovan::reports {

// Checks a read report file as a whole: every field against its section's tables, joins and
// links, group levels, pictures and charts against their fields' kinds, sub-reports placed that
// exist, parameters named that exist; parses the saved selections. Throws ReportError at the
// fault's position.
class DefinitionChecker {
public:
    static void check(ReportDefinition& def, const QList<FormulaLine>& mainSelection,
                      const QMap<QString, QList<FormulaLine>>& subSelections);
};

} // namespace tovan::reports
