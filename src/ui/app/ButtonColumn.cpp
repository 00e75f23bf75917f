/*
 * Builds a vertical column of command buttons from a static table. Each button is created
 * disabled, 28 pixels high and at least 78 wide, and is named from the table so that button() can
 * find it again by object name. follow() looks a button up by that name and passes it, with a
 * QAction, to followCommand.
 */
#include "ButtonColumn.h"

#include "CommandButton.h"

#include <QAction>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

// One button: its object name (the key for button() and follow()), its caption, its tooltip, and
// whether an 8-pixel space goes above it to start a new group.
struct ButtonDef {
    const char* name;
    const char* text;
    const char* hint;
    bool gapBefore;
};

// Top to bottom.
const ButtonDef buttons[] = {
    {"findbtn", "Find", "Search for Record in Database", false},
    {"helpbtn", "Help", "Open the help site in the web browser", false},
    {"newabtn", "New", "Insert New Animal to Database.", true},
    {"editbtn", "Edit", "Edit Current Record", false},
    {"savebtn", "Save", "Save Changes to Current Record", false},
    {"cancelbtn", "Cancel", "Cancel Changes to Current Record", false},
    {"pickactbtn", "Pick Act.", "", true},
    {"cagecardbtn", "CageCard", "", false},
    {"foodcstbtn", "Food Cst.", "", false},
    {"feederinvbtn", "Feeder Inv.", "", false},
    {"picklistbtn", "Pick List", "", false},
    {"rackopsbtn", "Rack Ops.", "", true},
    {"bulkactbtn", "Bulk Act.", "", false},
    {"scanbtn", "Scan", "", false},
};

} // namespace

ButtonColumn::ButtonColumn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("buttonColumn"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // Buttons are added in table order, so the first entry becomes the top button.
    for (const ButtonDef& def : buttons) {
        if (def.gapBefore)
            layout->addSpacing(8);
        auto* b = new QPushButton(QLatin1String(def.text), this);
        b->setObjectName(QLatin1String(def.name));
        b->setToolTip(QLatin1String(def.hint));
        b->setFixedHeight(28);
        b->setMinimumWidth(78);
        b->setEnabled(false);
        layout->addWidget(b);
    }
    // The trailing stretch takes any spare height, so the buttons stay packed at the top whatever
    // the window height.
    layout->addStretch(1);
}

// findChild searches children recursively and returns null when no button has that object name, so
// a misspelt name gives null here.
QPushButton* ButtonColumn::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

void ButtonColumn::follow(const QString& buttonName, QAction* command) {
    followCommand(button(buttonName), command);
}

} // namespace tovan::ui
