/*
 * Paints each cell through the standard delegate with its selected and focus states removed. A
 * selected cell then gets a frame three pixels wide, drawn over the cell in the active highlight
 * colour.
 */
#include "RackCellDelegate.h"

#include <QPainter>

namespace tovan::ui {

void RackCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem plain(option);
    const bool selected = plain.state & QStyle::State_Selected;
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, plain, index);
    if (!selected)
        return;
    painter->save();
    QPen pen(option.palette.color(QPalette::Active, QPalette::Highlight), 3);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The inset keeps the wide pen inside the cell's rectangle, so it does not spill into
    // neighbouring cells.
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    painter->restore();
}

} // namespace tovan::ui
