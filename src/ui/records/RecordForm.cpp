/*
 * Lays out one captioned, bound field as a pair of grid cells: the caption at the given column and
 * its editor just right of it. Each editor is named after its field and bound through the binder
 * before it is returned, so callers can adjust it further.
 */
#include "RecordForm.h"

#include "FieldBinder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tovan::ui::RecordForm {

QLineEdit* text(QGridLayout* grid, int row, int column, const QString& caption, const QString& field,
                FieldBinder& binder, QWidget** label) {
    auto* parent = grid->parentWidget();
    auto* l = new QLabel(caption, parent);
    auto* e = new QLineEdit(parent);
    e->setObjectName(field);
    // The buddy lets a mnemonic in the caption move focus to the edit.
    l->setBuddy(e);
    grid->addWidget(l, row, column);
    grid->addWidget(e, row, column + 1);
    binder.bindText(e, field);
    if (label)
        *label = l;
    return e;
}

QLineEdit* date(QGridLayout* grid, int row, int column, const QString& caption, const QString& field,
                FieldBinder& binder, const QString& alsoField, int span) {
    auto* parent = grid->parentWidget();
    auto* l = new QLabel(caption, parent);
    auto* box = new QWidget(parent);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    auto* e = new QLineEdit(box);
    e->setObjectName(field);
    // A whole date shows however narrow the window.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    auto* picker = new QToolButton(box);
    // The picker is named after its field plus "Picker", for example DOBPicker.
    picker->setObjectName(field + QStringLiteral("Picker"));
    picker->setText(QStringLiteral("..."));
    picker->setToolTip(QStringLiteral("Pick a date"));
    h->addWidget(e);
    h->addWidget(picker);
    l->setBuddy(e);
    // The caption takes the given column, and the edit with its picker goes in the next.
    grid->addWidget(l, row, column);
    // Spanning several columns it keeps its own width rather than stretching across them.
    if (span > 1)
        grid->addWidget(box, row, column + 1, 1, span, Qt::AlignLeft);
    else
        grid->addWidget(box, row, column + 1);
    // The binder connects the edit to the field and the picker's click to its date dialog.
    binder.bindDate(e, picker, field, alsoField);
    return e;
}

} // namespace tovan::ui::RecordForm
