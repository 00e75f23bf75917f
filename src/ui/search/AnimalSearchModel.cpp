/*
 * Presents an AnimalSearch result as a flat table, reading each row's texts on first display and
 * caching them by row number. reload() must follow every rerun or close of the search. It empties
 * the cache; when the columns are unchanged it replaces all rows with a remove and an insert, and
 * otherwise it resets the whole model.
 */
#include "AnimalSearchModel.h"

#include "app/ColumnTitles.h"
#include "search/AnimalSearch.h"

#include <exception>

namespace tovan::ui {

namespace {
// Rows kept read; a screenful is a few dozen, so this only bounds memory on long scrolls.
constexpr int CacheLimit = 2000;
} // namespace

AnimalSearchModel::AnimalSearchModel(search::AnimalSearch& search, QObject* parent)
    : QAbstractTableModel(parent), m_search(search) {}

void AnimalSearchModel::reload() {
    m_cache.clear();
    const QStringList columns = m_search.columnNames();
    const int rows = m_search.rowCount();
    // A different column set changes the column count, so only a full reset is correct here.
    if (columns != m_columns) {
        beginResetModel();
        m_columns = columns;
        m_rows = rows;
        endResetModel();
        return;
    }
    // Skipped when there are no rows, because a range of 0 to -1 is not a valid removal.
    if (m_rows > 0) {
        beginRemoveRows({}, 0, m_rows - 1);
        m_rows = 0;
        endRemoveRows();
    }
    if (rows > 0) {
        beginInsertRows({}, 0, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
}

int AnimalSearchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int AnimalSearchModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant AnimalSearchModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows)
        return {};
    auto it = m_cache.constFind(index.row());
    if (it == m_cache.constEnd()) {
        // The whole cache is emptied at the limit. For example, the 2001st distinct row read
        // clears all 2000 cached rows and starts over.
        if (m_cache.size() >= CacheLimit)
            m_cache.clear();
        QStringList texts;
        try {
            texts = m_search.rowTexts(index.row());
        } catch (const std::exception&) {
            // Painting cannot show a message; a locked file leaves the cells empty until the next paint.
            return {};
        }
        it = m_cache.insert(index.row(), texts);
    }
    // A column beyond the row's texts yields an empty value.
    return it->value(index.column());
}

QVariant AnimalSearchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return ColumnTitles::of(m_columns.value(section));
    // Row headers are numbered from 1.
    return section + 1;
}

} // namespace tovan::ui
