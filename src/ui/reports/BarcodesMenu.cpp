/*
 * Builds the BarCodes menu from the catalogue's barcode entries, nesting items in submenus named
 * by slash-separated paths, and runs each item's request through the Run callback on the given
 * job. Each action is paired with its entry's first file so updateItems can enable it only while
 * that file exists under the base folder. The check runs once when the menu is built and again
 * each time it is about to show.
 */
#include "BarcodesMenu.h"

#include "app/Folders.h"
#include "reports/run/ReportCatalogue.h"
#include "reports/run/ReportCatalogueMenus.h"

#include <QFileInfo>
#include <QHash>

namespace tovan::ui {

BarcodesMenu::BarcodesMenu(const app::Folders& folders, reports::ReportJob& job, Run run, QWidget* parent)
    : QMenu(QStringLiteral("BarCodes"), parent), m_folders(folders) {
    setObjectName(QStringLiteral("BarCodes1"));
    menuAction()->setObjectName(QStringLiteral("BarCodes1"));
    // Submenus by path ("Roll Label Feeder Codes/3 x 1 Inch"), made in the order first named.
    QHash<QString, QMenu*> submenus;
    // Recursive, so it is a std::function rather than a plain lambda. For "Roll Label Feeder
    // Codes/3 x 1 Inch" it first gets "Roll Label Feeder Codes" (made under this menu if new),
    // then adds "3 x 1 Inch" under it; both are cached by full path so later entries reuse them.
    const std::function<QMenu*(const QString&)> menuFor = [&](const QString& path) -> QMenu* {
        if (path.isEmpty())
            return this;
        if (QMenu* m = submenus.value(path))
            return m;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        QMenu* parentMenu = menuFor(slash < 0 ? QString() : path.left(slash));
        QMenu* m = parentMenu->addMenu(slash < 0 ? path : path.mid(slash + 1));
        submenus.insert(path, m);
        return m;
    };
    for (const reports::ReportCatalogueEntry& e : reports::ReportCatalogueMenus::barcodes()) {
        QMenu* menu = menuFor(e.menu);
        QAction* a = menu->addAction(e.text);
        a->setObjectName(e.name);
        connect(a, &QAction::triggered, this,
                [run, &job, &e] { run(reports::ReportCatalogue::barcodeRequest(e, job)); });
        // Only the first file decides the item's state, so every entry must list at least one
        // file.
        m_files.append({a, e.files.first()});
        // The separator follows the group: the submenu that holds it, or the item itself.
        if (e.separatorAfter)
            addSeparator();
    }
    connect(this, &QMenu::aboutToShow, this, &BarcodesMenu::updateItems);
    updateItems();
}

void BarcodesMenu::updateItems() {
    for (const auto& [action, file] : m_files)
        action->setEnabled(QFileInfo::exists(m_folders.baseFile(file)));
}

} // namespace tovan::ui
