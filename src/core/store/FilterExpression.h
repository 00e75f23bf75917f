#pragma once

#include "TableDef.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace tovan::store {

// A table filter such as  Species = 'Python regius' and (Sold = 'False' or Name = 'Ba*')
// parsed into a tree and turned into an SQL WHERE fragment with bound values.
//
//   filter     := orTerm
//   orTerm     := andTerm { OR andTerm }          keywords in any case; AND binds tighter
//   andTerm    := primary { AND primary }
//   primary    := '(' orTerm ')' | comparison
//   comparison := field op value                  op: = <> < <= > >=
//   value      := 'text' (a quote written twice) | number
//
// Values are read by the field's type: booleans 'True'/'False' in any case, dates in the date
// text format or ISO, numbers in C-locale form. A text value ending in '*' matches by prefix,
// ignoring case. '' matches an empty field. Errors throw StoreError naming the 1-based position.
class FilterExpression {
public:
    FilterExpression() = default;
    static FilterExpression parse(const QString& text, const TableDef& layout, const QString& dateFormat);

    bool isEmpty() const { return !m_root; }
    QString text() const { return m_text; }
    // WHERE fragment with '?' placeholders ("1" when empty) and the values for them, in order.
    QString sql() const;
    QVariantList params() const;
    // The tree with every group in parentheses, e.g. (A = 'x' or (B = 'y' and C = 'z')).
    QString describe() const;

    struct Node;

private:
    QString m_text;
    std::shared_ptr<const Node> m_root;
};

} // namespace tovan::store
