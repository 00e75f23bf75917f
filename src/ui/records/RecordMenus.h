#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class QMenu;
class QWidget;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::ui {

// The right-click menus of the animal record's fields, built afresh each time they open.
// Choosing an entry hands its text to the writer, which starts the record's edit and sets the
// field the menu was opened on.
namespace RecordMenus {

using Writer = std::function<void(const QString&)>;

// The hint of the source fields.
inline QString vendorHint() { return QStringLiteral("Right Click to populate from Vendor List."); }

// "Add New Vendor" (opens the Vendors window on a new vendor), a separator, the animal vendors.
QMenu* vendorMenu(app::Session& session, app::Prompter& prompter, const Writer& write, QWidget* parent);
// "Add New Cage/Tub Type" (opens the Cage Types window), a separator, the lines of Data/cages.ini.
QMenu* cageTypeMenu(app::Session& session, app::Prompter& prompter, const Writer& write, QWidget* parent);

// Right-click on the box opens the menu, built at that moment.
void attachVendorMenu(QLineEdit* box, app::Session& session, app::Prompter& prompter, Writer write);
void attachCageTypeMenu(QLineEdit* box, app::Session& session, app::Prompter& prompter, Writer write);

} // namespace RecordMenus
} // namespace tovan::ui
