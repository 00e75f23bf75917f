#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tovan::store {
class Database;
}

namespace tovan::breeding {

// The animals generated from a clutch: Master.db joined with Master2.db on Id where Master2's
// ClutchID is the clutch's, every field of both halves (Master2's Id once only), as text.
class ClutchHatchlings {
public:
    struct Grid {
        QStringList columns;
        QList<QStringList> rows; // in the columns' order; rows[i][0] is the animal's Id
    };

    explicit ClutchHatchlings(store::Database& db) : m_db(db) {}

    // The column names alone (the grid's header before any clutch is shown).
    QStringList columns();
    // An empty clutch ID lists nobody (animals without a clutch are not its hatchlings).
    Grid of(const QString& clutchId);
    // The IDs of the Master2.db records of the clutch, in the order the query returns them.
    QStringList ids(const QString& clutchId);

private:
    store::Database& m_db;
};

} // namespace tovan::breeding
