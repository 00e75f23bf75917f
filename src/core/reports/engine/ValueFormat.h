#pragma once

#include <QString>
#include <QVariant>

namespace tovan::store {
struct FieldDef;
}

namespace tovan::reports {

// A stored value as text on a page. Without a format: dates in the program's short date form
// (hh.ini: US or day-first), booleans "True"/"False", numbers as short as they read exactly.
// Formats: money ("0.00"), number(n), integer, date, date(pattern), yesno, check ("X" or
// nothing), flag(text) (the text or nothing), truefalse, upper, lower, code(n) (digits padded
// with zeros to n).
class ValueFormat {
public:
    static QString text(const store::FieldDef& field, const QVariant& stored, const QString& format,
                        const QString& dateFormat);
    // A number (sums) in a format.
    static QString number(double value, const QString& format);
};

} // namespace tovan::reports
