#pragma once

#include <QString>
#include <QStringList>

namespace tovan::store {
class Database;
}

namespace tovan::reports {

// One menu command that runs a report file: where it sits, what it reads, what it needs.
struct ReportCatalogueEntry {
    QString menu;  // the submenu ("Cage Cards", "Animal Labels/8160 Sheets"...); empty for a top item
    QString text;  // the item's text, also its name in `tovan-cli catalogue`
    QString name;  // the item's objectName
    QStringList files; // relative to the base folder; two when "Default Label Format" or the card
                       // setting chooses between them, the first being the default
    bool needsAnimal = false; // works on the animal shown, so only while one is stored
    bool separatorAfter = false;
    QString group; // BarCodes: the report group of its printer settings
};

// The animal shown when a command runs; an empty id when none is stored.
struct AnimalShown {
    QString id;
    QString sex;
    QString species;
};

} // namespace tovan::reports
