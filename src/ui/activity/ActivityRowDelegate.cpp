/*
 * Paints a table cell in the colours and bold mark that the model hands out for coloured rows, and
 * lets the base delegate paint every other cell. A coloured row's own painting hides the selection
 * highlight, so a selected coloured row gets a two-pixel frame in the highlight colour instead.
 */
#include "ActivityRowDelegate.h"

#include "ActivityTableModel.h"

#include <QBrush>
#include <QPainter>

namespace tovan::ui {

void ActivityRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // ColouredRole is true only for coloured rows while colours are on; without it the cell is
    // painted with the view's normal selection and styling.
    if (!index.data(ActivityTableModel::ColouredRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Saving here and restoring at the end keeps the font and pen set below from carrying over to
    // the next cell painted.
    painter->save();
    const QVariant background = index.data(Qt::BackgroundRole);
    painter->fillRect(option.rect, background.isValid() ? background.value<QBrush>() : option.palette.base());

    QFont font = option.font;
    // Only the bold flag is taken from FontRole; family and size stay those of the view's font.
    font.setBold(index.data(Qt::FontRole).value<QFont>().bold());
    painter->setFont(font);
    painter->setPen(index.data(Qt::ForegroundRole).value<QBrush>().color());
    // The vertical part of the column's alignment is masked off, and the text is always drawn from
    // the top.
    const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    // A 100 by 20 cell at the origin gives a text area from (2,2) to (98,20), 96 pixels wide, with
    // no inset at the bottom.
    const QRect text = option.rect.adjusted(Inset, Inset, -Inset, 0);
    // Text that is too long for the 96 pixels is cut at the right with an ellipsis.
    const QString shown = painter->fontMetrics().elidedText(index.data().toString(), Qt::ElideRight, text.width());
    painter->drawText(text, int(align | Qt::AlignTop), shown);

    // The colours cover the selection, so a selected row keeps a frame in the highlight colour.
    if (option.state & QStyle::State_Selected) {
        painter->setPen(QPen(option.palette.highlight().color(), 2));
        // The top line is moved one pixel down so that the two-pixel pen stays inside the cell.
        painter->drawLine(option.rect.topLeft() + QPoint(0, 1), option.rect.topRight() + QPoint(0, 1));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }
    painter->restore();
}

} // namespace tovan::ui
