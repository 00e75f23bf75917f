#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tovan::records {
class CollectionFilter;
}
namespace tovan::store {
class Database;
}

namespace tovan::racks {

// The lists of the rack window's animal picker and its hover name.
class RackAnimalPicker {
public:
    struct Animal {
        QString id;
        QString name;
        QString species;
        QString morph;
        QString sex;
    };
    enum class Sort { ById, ByName };

    static QString allSpecies(); // "Show All Species"

    explicit RackAnimalPicker(store::Database& db) : m_db(db) {}

    // "Show All Species" and then every distinct species of the animals, ascending.
    QStringList speciesChoices();
    // Every animal, or those of one species (an empty species or allSpecies() for all), under the
    // main window's collection filter.
    QList<Animal> animals(Sort sort, const QString& species, const records::CollectionFilter& filter);
    // The animal's name whatever the collection filter; empty when there is none.
    QString nameOf(const QString& animalId);

private:
    store::Database& m_db;
};

} // namespace tovan::racks
