#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

namespace tovan::ui {

// The store refuses a text longer than its column (never cuts it): every box that writes a text
// field stops at that width while the keeper types, the width taken from the catalogue here only.

// The width of a text column ("activity", "FoodType"; file or SQL name, any case); 0 for a
// column of another type or none of that name.
int columnWidth(const QString& table, const QString& field);
void limitToColumn(QLineEdit* edit, const QString& table, const QString& field);
// An editable list: its typing box.
void limitToColumn(QComboBox* box, const QString& table, const QString& field);

} // namespace tovan::ui
