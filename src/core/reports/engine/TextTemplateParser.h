#pragma once

#include "ReportDefinition.h"
#include "ReportFileLine.h"

namespace tovan::reports {

// Splits the quoted text of an item into literal text, fields and special values:
//   "Born {Master.DOB}, page {PageNumber} of {TotalPages}, {Sum(Activity.TotalAssociatedCost):money}"
// "{{" and "}}" stand for braces. Fields are checked later, against the item's section.
class TextTemplateParser {
public:
    static TextTemplate parse(const ReportFileLine& line, const ReportFileLine::Token& text);
    // Checks a value format ("money", "date(yyyy)" ...) and gives it back in lower-case form.
    static bool isKnownFormat(const QString& format);
};

} // namespace tovan::reports
