/*
 * Builds the right-click menus of the vendor and cage/tub type boxes. Each menu holds an add
 * command, a separator and the current entries; choosing an entry passes its text to the Writer.
 * The attach functions build a fresh menu at every right-click, so the list is read again each
 * time, and each menu deletes itself when closed.
 */
#include "RecordMenus.h"

#include "CageTypesWindow.h"
#include "VendorsWindow.h"
#include "app/Prompter.h"
#include "app/WaitCursor.h"
#include "app/Session.h"
#include "records/AddressBook.h"
#include "records/CageTypes.h"

#include <QLineEdit>
#include <QMenu>
#include <exception>

namespace tovan::ui::RecordMenus {

namespace {

QMenu* build(const QString& objectName, const QString& addCaption, const std::function<void()>& add,
             const QStringList& entries, const Writer& write, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(objectName);
    menu->addAction(addCaption, add);
    menu->addSeparator();
    for (const QString& entry : entries) {
        // An entry may hold "&": it is text, not a shortcut mark.
        QAction* a = menu->addAction(QString(entry).replace(QLatin1Char('&'), QLatin1String("&&")));
        // The entry is captured by value, so each action writes its own text; with the menu as
        // context, the connection ends with the menu.
        QObject::connect(a, &QAction::triggered, menu, [write, entry] { write(entry); });
    }
    return menu;
}

void attach(QLineEdit* box, const std::function<QMenu*(QWidget*)>& make) {
    // CustomContextMenu replaces the line edit's built-in menu with the one make returns.
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(box, &QWidget::customContextMenuRequested, box, [box, make](const QPoint& at) {
        QMenu* menu = make(box);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(box->mapToGlobal(at));
    });
}

} // namespace

QMenu* vendorMenu(app::Session& session, app::Prompter& prompter, const Writer& write, QWidget* parent) {
    const WaitCursor wait;
    QStringList names;
    try {
        // If reading fails, the warning is shown and names stays empty, so the menu still offers
        // Add New Vendor.
        names = records::AddressBook::animalVendorNames(session.db());
    } catch (const std::exception& e) {
        prompter.warning(QString::fromUtf8(e.what()));
    }
    // Windows opened from the menu are owned by the box's top-level window, or by none when no
    // parent was given.
    QWidget* owner = parent ? parent->window() : nullptr;
    return build(
        QStringLiteral("vendorMenu"), QStringLiteral("Add New Vendor"),
        [&session, &prompter, owner] { VendorsWindow::showOnce(session, prompter, owner)->newRecord(); }, names,
        write, parent);
}

QMenu* cageTypeMenu(app::Session& session, app::Prompter& prompter, const Writer& write, QWidget* parent) {
    const WaitCursor wait;
    QStringList types;
    try {
        // As with vendors, a failed read leaves only the add command in the menu.
        types = records::CageTypes::read(session.files());
    } catch (const std::exception& e) {
        prompter.warning(QString::fromUtf8(e.what()));
    }
    QWidget* owner = parent ? parent->window() : nullptr;
    return build(
        QStringLiteral("cageTypeMenu"), QStringLiteral("Add New Cage/Tub Type"),
        [&session, &prompter, owner] { CageTypesWindow::showOnce(session, prompter, owner); }, types, write,
        parent);
}

void attachVendorMenu(QLineEdit* box, app::Session& session, app::Prompter& prompter, Writer write) {
    // session and prompter are captured by reference and must outlive the box; write is copied
    // into the handler.
    attach(box, [&session, &prompter, write](QWidget* parent) { return vendorMenu(session, prompter, write, parent); });
}

void attachCageTypeMenu(QLineEdit* box, app::Session& session, app::Prompter& prompter, Writer write) {
    attach(box,
           [&session, &prompter, write](QWidget* parent) { return cageTypeMenu(session, prompter, write, parent); });
}

} // namespace tovan::ui::RecordMenus
