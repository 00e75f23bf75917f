#pragma once

#include <QAbstractTableModel>

namespace tovan::activity {
class ActivityList;
}

namespace tovan::ui {

// The activity list's rows for a QTableView: texts, titles and alignment from the core list;
// with colours on, each row's colours and bold mark (ColouredRole tells the delegate to draw them).
class ActivityTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int ColouredRole = Qt::UserRole + 1;

    ActivityTableModel(activity::ActivityList& list, bool colours, QObject* parent = nullptr);

    // Call around changing what the core list holds.
    void beginReread() { beginResetModel(); }
    void endReread() { endResetModel(); }
    // Colours on or off for the rows already shown too.
    void setColours(bool on);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVariant read(const QModelIndex& index, int role) const;

    activity::ActivityList& m_list;
    bool m_colours;
};

} // namespace tovan::ui
