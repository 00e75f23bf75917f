#pragma once

#include <QWidget>

class QStandardItemModel;
class QTreeView;

namespace tovan::app {
class Session;
}

namespace tovan::ui {

// "Tovan Navigation Tree": the outline in Data/tree.ini as a read-only tree, species above their
// animal IDs. Pressing an animal emits its ID; a species moves nothing.
class NavigationTreeWindow : public QWidget {
    Q_OBJECT

public:
    // Animal nodes carry their ID in this role; species nodes carry none.
    static constexpr int AnimalIdRole = Qt::UserRole + 1;

    explicit NavigationTreeWindow(app::Session& session, QWidget* parent = nullptr);

public slots:
    // Loads Data/tree.ini again; without the file the tree is empty. Showing calls it.
    void reload();

signals:
    void animalChosen(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    app::Session& m_session;
    QStandardItemModel* m_model;
    QTreeView* m_tree;
};

} // namespace tovan::ui
