#pragma once

#include <QString>
#include <QStringList>

namespace tovan::store {
class Database;
}

namespace tovan::app {
class SettingsFiles;
}

namespace tovan::reports {

// The selection shapes and prompt lists that commands hand to report runs. A stored value always
// goes into a formula as a text literal, so no value can change the formula's structure.
namespace Selection {

// "Q"1" -> "Q""1": in double quotes, a double quote inside doubled.
QString literal(const QString& value);

// {Master.Id} = "id"
QStringList currentAnimal(const QString& id);
// {Master.Id} in ["a" / , "b" / ] : one line per ID, the bracket alone on the last line.
QStringList idList(const QStringList& ids);
// {Master.Inactive} = False
QStringList activeAnimals();

// The activity kinds the Record Activity window offers, in list order (Data/activityitems.ini,
// or the built-in list while that file does not exist).
QStringList activityKinds(const app::SettingsFiles& files);
// The IDs of the animals not marked inactive, in ID order.
QStringList activeAnimalIds(store::Database& db);

} // namespace Selection
} // namespace tovan::reports
