#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tovan::store {

struct StarterMorph {
    QString morph;
    QString expression;
};

struct StarterSpecies {
    QString commonName;
    QString species;
    int incubationDays; // 0 for live bearers: no hatch date to project
    QString clutchPrefix;
    QList<StarterMorph> morphs;
};

// Commonly kept species that a new data folder starts with.
const QList<StarterSpecies>& starterSpecies();

} // namespace tovan::store
