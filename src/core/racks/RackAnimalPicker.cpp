/*
 * Answers the rack window's animal picker from the master table: the species list, a filtered and
 * sorted animal list, and one name lookup. The WHERE clause of animals is assembled from optional
 * parts, with the species passed as a bound parameter so its text never enters the SQL.
 */
#include "RackAnimalPicker.h"

#include "records/CollectionFilter.h"
#include "store/Database.h"

namespace tovan::racks {

QString RackAnimalPicker::allSpecies() {
    return QStringLiteral("Show All Species");
}

QStringList RackAnimalPicker::speciesChoices() {
    // The all-species entry always comes first, ahead of the sorted species.
    QStringList out{allSpecies()};
    for (const QVariantList& r : m_db.rows(QStringLiteral("SELECT DISTINCT Species FROM master ORDER BY Species ASC")))
        out << r.at(0).toString();
    return out;
}

QList<RackAnimalPicker::Animal> RackAnimalPicker::animals(Sort sort, const QString& species,
                                                          const records::CollectionFilter& filter) {
    using records::CollectionFilter;
    QStringList where;
    QVariantList params;
    if (!species.isEmpty() && species != allSpecies()) {
        where << QStringLiteral("Species = ?");
        params << species;
    }
    // The filter's three hide items are exclusive; the last one in force wins.
    if (filter.checked(CollectionFilter::HideInactives))
        where << QStringLiteral("coalesce(Inactive, 0) = 0");
    else if (filter.checked(CollectionFilter::HideDeceased))
        where << QStringLiteral("coalesce(Dead, 0) = 0");
    else if (filter.checked(CollectionFilter::HideSold))
        where << QStringLiteral("coalesce(Sold, 0) = 0");
    // Only fixed strings fill %1 and %2; with no condition the query has no WHERE at all, and
    // sorting by name ties on Id so equal names keep a fixed order.
    const QString sql = QStringLiteral("SELECT Id, Name, Species, Morph, Sex FROM master%1 ORDER BY %2")
                            .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                                 sort == Sort::ByName ? QStringLiteral("Name, Id") : QStringLiteral("Id"));
    QList<Animal> out;
    for (const QVariantList& r : m_db.rows(sql, params))
        out << Animal{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(),
                      r.at(4).toString()};
    return out;
}

QString RackAnimalPicker::nameOf(const QString& animalId) {
    // LIMIT 1 keeps a single row should the Id repeat.
    return m_db.scalar(QStringLiteral("SELECT Name FROM master WHERE Id = ? LIMIT 1"), {animalId}).toString();
}

} // namespace tovan::racks
