#pragma once

#include <QStyledItemDelegate>

namespace tovan::ui {

// Paints a rack cell with its own colour also while it is the selected cell: the selection is a
// frame around the cell, never a fill that hides whether the tub is marked.
class RackCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace tovan::ui
