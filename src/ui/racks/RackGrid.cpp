/*
 * Draws a rack as a QTableWidget whose row 0 and column 0 hold bold header cells and whose other
 * cells each hold one tub, coloured by that tub's shade. Both draw and drawEmpty first call
 * headers, which records the column count that tubAt needs to turn a cell back into a tub number.
 * They then call shareSpace, which also runs on every resize to divide the viewport among the rows
 * and columns. The table's mouse signals are turned into tub numbers, and header cells or empty
 * space yield no tub.
 */
#include "RackGrid.h"

#include "RackCellDelegate.h"
#include "racks/TubCell.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>

namespace tovan::ui {

namespace {

// Width of the header column; shareSpace takes it off the viewport width before sharing the rest
// among the tub columns.
constexpr int HeaderWidth = 60;

// Plain returns an invalid QColor, which callers read as "keep the default background": draw then
// skips setBackground, and swatch paints white.
QColor shadeColour(racks::TubCell::Shade s) {
    switch (s) {
    case racks::TubCell::Shade::Empty:
        return QColor(Qt::lightGray);
    case racks::TubCell::Shade::Selected:
        return QColor(0x00, 0xff, 0x00); // lime
    case racks::TubCell::Shade::Deselected:
        return QColor(Qt::red);
    case racks::TubCell::Shade::Plain:
        break;
    }
    return {};
}

// Header cells are only enabled, not selectable or editable, so the single selection and the
// current cell never land on them.
QTableWidgetItem* headerItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
    item->setBackground(QColor(0xe8, 0xe8, 0xe8));
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// A small filled box for the legend; an invalid fill (the Plain shade) is shown as white.
QLabel* swatch(const QColor& fill, const QString& frame, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFixedSize(18, 14);
    l->setStyleSheet(QStringLiteral("background: %1; border: %2;")
                         .arg(fill.isValid() ? fill.name() : QStringLiteral("white"), frame));
    return l;
}

} // namespace

QWidget* RackGrid::legend(QWidget* parent) {
    using Shade = racks::TubCell::Shade;
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("RackLegend"));
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    const QString thin = QStringLiteral("1px solid #808080");
    const std::pair<Shade, QString> shades[] = {
        {Shade::Empty, QStringLiteral("Empty tub")},
        {Shade::Plain, QStringLiteral("Animal, not marked")},
        {Shade::Selected, QStringLiteral("Marked for feeding")},
        {Shade::Deselected, QStringLiteral("Deselected")},
    };
    for (const auto& [shade, text] : shades) {
        l->addWidget(swatch(shadeColour(shade), thin, w));
        l->addWidget(new QLabel(text, w));
        l->addSpacing(10);
    }
    // The hover swatch takes its frame colour from the palette's active highlight colour as it is
    // when the legend is built.
    l->addWidget(swatch(QColor(Qt::white),
                        QStringLiteral("3px solid %1").arg(w->palette().color(QPalette::Active, QPalette::Highlight).name()),
                        w));
    l->addWidget(new QLabel(QStringLiteral("Tub under the mouse"), w));
    l->addStretch();
    return w;
}

RackGrid::RackGrid(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("RackGrid"));
    setItemDelegate(new RackCellDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setWordWrap(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // cellEntered only fires because mouse tracking is on. For a tub cell the current cell follows
    // the mouse; over a header cell hovered still fires, with no tub, so listeners can clear what
    // they show.
    connect(this, &QTableWidget::cellEntered, this, [this](int row, int column) {
        const std::optional<int> tub = tubAt(row, column);
        if (tub)
            setCurrentCell(row, column);
        emit hovered(tub);
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = indexAt(pos);
        // A click on empty space gives an invalid index with row and column -1, which tubAt
        // rejects, so no menu opens.
        if (const std::optional<int> tub = tubAt(index.row(), index.column()))
            emit menuRequested(*tub, viewport()->mapToGlobal(pos));
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (const std::optional<int> tub = tubAt(row, column))
            emit tubDoubleClicked(*tub);
    });
}

// Row 0 and column 0 are headers, so tub cells start at 1; m_columns comes from the last headers
// call and is needed to rebuild the number.
std::optional<int> RackGrid::tubAt(int row, int column) const {
    if (row < 1 || column < 1 || row >= rowCount() || column >= columnCount())
        return std::nullopt;
    return racks::TubCell::number(row, column, m_columns);
}

void RackGrid::headers(int columns, int rows, const QString& corner) {
    m_columns = columns;
    // clear() deletes every item, so each draw starts from a blank grid.
    clear();
    setColumnCount(columns + 1);
    setRowCount(rows + 1);
    setItem(0, 0, headerItem(corner));
    for (int c = 1; c <= columns; ++c)
        setItem(0, c, headerItem(QStringLiteral("Column %1").arg(c)));
    for (int r = 1; r <= rows; ++r)
        setItem(r, 0, headerItem(QStringLiteral("Row %1").arg(r)));
}

void RackGrid::draw(const QString& rackId, int columns, int rows, const QList<racks::Tub>& tubs) {
    // Updates are off while items are added so the grid repaints once, after shareSpace.
    setUpdatesEnabled(false);
    headers(columns, rows, rackId);
    for (const racks::Tub& t : tubs) {
        // Tubs numbered outside 1..columns*rows have no cell and are skipped.
        if (t.number < 1 || t.number > columns * rows)
            continue;
        auto* item = new QTableWidgetItem(racks::TubCell::text(t));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (const QColor c = shadeColour(racks::TubCell::shade(t)); c.isValid())
            item->setBackground(c);
        // Numbers run row by row: with 4 columns, tub 6 goes to row (5/4)+1 = 2, column (5%4)+1 =
        // 2.
        setItem((t.number - 1) / columns + 1, (t.number - 1) % columns + 1, item);
    }
    shareSpace();
    setUpdatesEnabled(true);
}

void RackGrid::drawEmpty(int columns, int rows) {
    headers(columns, rows, QString());
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= columns; ++c)
            setItem(r, c, new QTableWidgetItem(QStringLiteral("Bin %1").arg(racks::TubCell::number(r, c, columns))));
    shareSpace();
}

void RackGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    shareSpace();
}

// Example: a viewport 700 wide with 4 tub columns gives (700-60)/4 = 160 per column. The minimums
// of 40 and 30 let a large rack overflow into scroll bars instead of shrinking further; a grid
// with no tub rows or columns is left as it is.
void RackGrid::shareSpace() {
    const int columns = columnCount() - 1;
    const int rows = rowCount() - 1;
    if (columns < 1 || rows < 1)
        return;
    const QSize area = viewport()->size();
    setColumnWidth(0, HeaderWidth);
    const int w = qMax(40, (area.width() - HeaderWidth) / columns);
    for (int c = 1; c <= columns; ++c)
        setColumnWidth(c, w);
    const int headerHeight = 24;
    setRowHeight(0, headerHeight);
    const int h = qMax(30, (area.height() - headerHeight) / rows);
    for (int r = 1; r <= rows; ++r)
        setRowHeight(r, h);
}

} // namespace tovan::ui
