#pragma once

#include "racks/Rack.h"

#include <QList>
#include <QTableWidget>
#include <optional>

namespace tovan::ui {

// The rack's tubs as a grid: a header row ("Column n"), a header column ("Row n"), the rack ID in
// the corner, one wrapped cell per tub coloured by its mark. Columns and rows share the space.
class RackGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit RackGrid(QWidget* parent = nullptr);

    // Draws the rack; tubs are laid out by their numbers (row by row from the top left).
    void draw(const QString& rackId, int columns, int rows, const QList<racks::Tub>& tubs);
    // Only the headers and empty "Bin n" cells, as while a new rack is being sized.
    void drawEmpty(int columns, int rows);
    // The tub of a grid cell: nothing for a header cell.
    std::optional<int> tubAt(int row, int column) const;
    // The cell colours explained, as the window shows them under the grid.
    static QWidget* legend(QWidget* parent);

signals:
    void hovered(std::optional<int> tub);
    void menuRequested(int tub, const QPoint& globalPos);
    void tubDoubleClicked(int tub);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void shareSpace();
    void headers(int columns, int rows, const QString& corner);

    int m_columns = 0;
};

} // namespace tovan::ui
