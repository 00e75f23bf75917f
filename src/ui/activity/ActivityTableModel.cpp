/*
 * Serves the core activity list to a Qt table view: texts, column titles and alignment always, and
 * each row's colours and bold mark only while colours are on. The list is held by reference and
 * read on each data call, so the owner brackets every change to its contents with beginReread and
 * endReread. Engine exceptions thrown while reading a cell are caught and the cell shows empty.
 */
#include "ActivityTableModel.h"

#include "activity/ActivityList.h"
#include "app/ColumnTitles.h"

#include <QBrush>
#include <QFont>

namespace tovan::ui {

using activity::ActivityList;

// The list is referenced, not copied, so it must outlive the model.
ActivityTableModel::ActivityTableModel(ActivityList& list, bool colours, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_colours(colours) {}

void ActivityTableModel::setColours(bool on) {
    // Setting the same value again does nothing, so no repaint is asked for.
    if (m_colours == on)
        return;
    m_colours = on;
    // With no rows, index(-1, ...) would be invalid, so no change is signalled.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int ActivityTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : m_list.count();
}

int ActivityTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(ActivityList::columns().size());
}

// Painting cannot carry an engine error out: a row that cannot be read shows empty.
QVariant ActivityTableModel::data(const QModelIndex& index, int role) const {
    // A row at or past the list's current count gets nothing, without reading the list.
    if (!index.isValid() || index.row() >= m_list.count())
        return {};
    try {
        return read(index, role);
    } catch (const std::exception&) {
        return {};
    }
}

// Text and alignment are given whatever the colour setting; every other role answers only when
// colours are on and the row's style is marked coloured.
QVariant ActivityTableModel::read(const QModelIndex& index, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return m_list.text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(ActivityList::columns().at(index.column()).alignment);
    default:
        break;
    }
    if (!m_colours)
        return {};
    // The row's style is read again for each role the view asks for.
    const activity::ActivityRowStyle style = m_list.style(index.row());
    if (!style.coloured)
        return {};
    switch (role) {
    case ColouredRole:
        return true;
    case Qt::BackgroundRole:
        // A row drawn on the window's background gives no brush, and the delegate then fills it
        // with the palette's base colour.
        return style.windowBackground ? QVariant() : QVariant(QBrush(style.background));
    case Qt::ForegroundRole:
        return QBrush(style.text);
    case Qt::FontRole: {
        // Only the bold flag of this font is used by the delegate.
        QFont f;
        f.setBold(style.bold);
        return f;
    }
    default:
        return {};
    }
}

QVariant ActivityTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display titles for existing columns come from the list's column titles;
    // every other request goes to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ActivityList::columns().size())
        return ColumnTitles::of(ActivityList::columns().at(section).title);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace tovan::ui
