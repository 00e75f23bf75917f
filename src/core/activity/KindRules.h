#pragma once

#include <QString>
#include <optional>

namespace tovan::activity {

// The groups of kinds that decide what storing a record does, and the female-only rule.
// Kind names are compared exactly, case included; a kind of the user's own belongs to no group.
namespace KindRules {

bool isFoodKind(const QString& kind);    // Feed, Regurge
bool isClutchKind(const QString& kind);  // Clutch (Eggs Laid), Clutch (Live Birth)
bool isPairingKind(const QString& kind); // the breeding kinds without the two clutch kinds
// Pairing kinds a male may not have: all but Cycled, Cooling and Burmation.
bool isFemaleOnlyPairingKind(const QString& kind);

QString pairingRefusal();
QString clutchRefusal();
// The Record Activity window's refusal of a kind for an animal of this Sex, or nothing when the
// kind may be recorded. Pairing kinds are refused to "M" only; clutch kinds to anything but "F".
std::optional<QString> femaleOnlyRefusal(const QString& kind, const QString& sex);

} // namespace KindRules
} // namespace tovan::activity
