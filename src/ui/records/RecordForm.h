#pragma once

#include <QString>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace tovan::ui {

class FieldBinder;

// Small helpers that lay out captioned, bound fields in a grid.
namespace RecordForm {

QLineEdit* text(QGridLayout* grid, int row, int column, const QString& caption, const QString& field,
                FieldBinder& binder, QWidget** label = nullptr);
QLineEdit* date(QGridLayout* grid, int row, int column, const QString& caption, const QString& field,
                FieldBinder& binder, const QString& alsoField = {}, int span = 1);

} // namespace RecordForm
} // namespace tovan::ui
