#pragma once

#include "ActivityEntry.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tovan::activity {

// The picture buttons of the Activity tab that open the Record Activity window in new mode with a
// kind already chosen. The keeper still confirms with OK; nothing is stored by the button itself.
namespace QuickPost {

struct Button {
    QString kind;
    QString hint;       // the tooltip, the button's only caption
    QString objectName; // for tests and style sheets
    bool focusWeight = false; // "Measurements": the keeper types the weight next
};

// The seven buttons in the order they stand on the tab.
const QList<Button>& buttons();
const Button* find(const QString& kind);

// New mode on the animal dated with the default activity date, then the button's kind as if
// chosen. The outcome is the kind change's: a refused kind closes the entry (the female-only
// rule), a pending scanned food stores the feeding at once.
ActivityEntry::Outcome start(ActivityEntry& entry, const QString& animalId, const QDate& defaultDate,
                             const QString& kind);

} // namespace QuickPost
} // namespace tovan::activity
