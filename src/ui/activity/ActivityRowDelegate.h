#pragma once

#include <QStyledItemDelegate>

namespace tovan::ui {

// Draws a coloured activity row: the cell filled with the row's background (the view's own where
// the row has none), the text in the row's colour, bold where marked, 2 pixels in from the edge it
// is aligned to and 2 pixels below the cell's top. Other rows are drawn as usual.
class ActivityRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int Inset = 2;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace tovan::ui
