#pragma once

#include <QStringList>

namespace tovan::activity {

// The kinds of activity known by name. Names are data: compared exactly, case included.
namespace ActivityKinds {

QStringList builtIn();            // the twenty kinds of the built-in list, in order
QStringList firstListUpgrade();   // appended by the first list upgrade
QStringList secondListUpgrade();  // appended by the second list upgrade
QStringList present();            // built-in list with both upgrades applied (a new data folder)
QStringList breeding();
bool isProtected(const QString& kind); // the twenty-five named kinds

} // namespace ActivityKinds
} // namespace tovan::activity
