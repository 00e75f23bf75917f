/*
 * Shows the navigation outline as a read-only tree and reports which animal was pressed. reload()
 * rebuilds the model from NavigationOutline::read; showEvent calls it, so each show the program
 * asks for reflects the file as it stands. Species rows group their animals, and animal rows carry
 * their ID in AnimalIdRole, which the press handler reads.
 */
#include "NavigationTreeWindow.h"

#include "app/SecondaryWindow.h"
#include "app/Session.h"
#include "records/NavigationOutline.h"

#include <QShowEvent>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

QStandardItem* animalItem(const QString& id) {
    auto* item = new QStandardItem(id);
    item->setEditable(false);
    // The ID goes into its own role besides the text; the press handler relies on this role, which
    // species rows lack.
    item->setData(id, NavigationTreeWindow::AnimalIdRole);
    return item;
}

} // namespace

NavigationTreeWindow::NavigationTreeWindow(app::Session& session, QWidget* parent)
    : QWidget(parent, SecondaryWindow::windowFlags), m_session(session), m_model(new QStandardItemModel(this)),
      m_tree(new QTreeView(this)) {
    setObjectName(QStringLiteral("navigationTree"));
    setWindowTitle(QStringLiteral("Tovan Navigation Tree"));
    resize(300, 480);
    m_tree->setObjectName(QStringLiteral("tree"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    // pressed fires on mouse down; a species row has no ID role, so its data is invalid and
    // nothing is emitted.
    connect(m_tree, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        const QVariant id = index.data(AnimalIdRole);
        if (id.isValid())
            emit animalChosen(id.toString());
    });
}

void NavigationTreeWindow::reload() {
    // Cleared first, so an outline that cannot be read leaves an empty tree rather than the old
    // one.
    m_model->clear();
    const auto groups = records::NavigationOutline::read(m_session.files());
    if (!groups)
        return;
    for (const records::OutlineGroup& g : *groups) {
        if (g.species.isEmpty()) {
            // Animals without a species stand at the top level, as the outline lists them.
            for (const QString& id : g.ids)
                m_model->appendRow(animalItem(id));
            continue;
        }
        auto* species = new QStandardItem(g.species);
        species->setEditable(false);
        for (const QString& id : g.ids)
            species->appendRow(animalItem(id));
        m_model->appendRow(species);
    }
}

void NavigationTreeWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // only a show the program asks for reloads.
    if (!event->spontaneous())
        reload();
}

} // namespace tovan::ui
