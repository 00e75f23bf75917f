#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

namespace tovan::search {
class AnimalSearch;
}

namespace tovan::ui {

// The Find window's grid rows, read from the search result as they come into view.
class AnimalSearchModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit AnimalSearchModel(search::AnimalSearch& search, QObject* parent = nullptr);

    // Takes in a new result. Rows are removed and inserted rather than the model reset, so the
    // grid keeps its column order and widths.
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    search::AnimalSearch& m_search;
    int m_rows = 0;
    QStringList m_columns;
    mutable QHash<int, QStringList> m_cache;
};

} // namespace tovan::ui
