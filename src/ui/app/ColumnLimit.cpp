/*
 * Limits typing in a line edit or an editable combo box to a text field's width. The width comes
 * from the catalogue's definition of the table.
 */
#include "ColumnLimit.h"

#include "store/Catalogue.h"

#include <QComboBox>
#include <QLineEdit>

namespace tovan::ui {

// Field names are matched without regard to case. A matching field that is not text gives 0.
int columnWidth(const QString& table, const QString& field) {
    const store::TableDef* def = store::Catalogue::find(table);
    Q_ASSERT_X(def, "columnWidth", "no such table");
    // A table the catalogue does not know stops debug builds at the assertion; other builds get 0.
    if (!def)
        return 0;
    for (const store::FieldDef& f : def->fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            return f.type == store::FieldType::Text ? f.width : 0;
    return 0;
}

void limitToColumn(QLineEdit* edit, const QString& table, const QString& field) {
    const int width = columnWidth(table, field);
    // A width of 0 (no such field, or not a text field) leaves the box without a limit.
    Q_ASSERT_X(width > 0, "limitToColumn", "not a text column");
    if (width > 0)
        edit->setMaxLength(width);
}

void limitToColumn(QComboBox* box, const QString& table, const QString& field) {
    Q_ASSERT(box->isEditable());
    // A combo box that is not editable has no line edit, so nothing is limited.
    if (QLineEdit* edit = box->lineEdit())
        limitToColumn(edit, table, field);
}

} // namespace tovan::ui
