/*
 * Sorts kinds into groups by exact name and applies the female-only rule. The pairing kinds are
 * ActivityKinds::breeding() without the two clutch kinds, and the female-only pairing kinds
 * further drop Cycled, Cooling and Burmation.
 */
#include "KindRules.h"

#include "ActivityKinds.h"

namespace tovan::activity::KindRules {

bool isFoodKind(const QString& kind) {
    return kind == QLatin1String("Feed") || kind == QLatin1String("Regurge");
}

bool isClutchKind(const QString& kind) {
    return kind == QLatin1String("Clutch (Eggs Laid)") || kind == QLatin1String("Clutch (Live Birth)");
}

bool isPairingKind(const QString& kind) {
    return !isClutchKind(kind) && ActivityKinds::breeding().contains(kind);
}

bool isFemaleOnlyPairingKind(const QString& kind) {
    return isPairingKind(kind) && kind != QLatin1String("Cycled") && kind != QLatin1String("Cooling") &&
           kind != QLatin1String("Burmation");
}

QString pairingRefusal() {
    return QStringLiteral(
        "Pairing, Separate, Courting and Copulation records may only be entered on female activity record.");
}

QString clutchRefusal() {
    return QStringLiteral("Eggs Laid or Live Birth records may only be entered on female activity record.");
}

std::optional<QString> femaleOnlyRefusal(const QString& kind, const QString& sex) {
    // Sex is compared exactly. "Courting" is refused for "M" but allowed for "", "U" or "m", while
    // "Clutch (Eggs Laid)" is refused for anything but "F", "f" and "" included; for "F" nothing
    // is ever refused.
    if (isFemaleOnlyPairingKind(kind) && sex == QLatin1String("M"))
        return pairingRefusal();
    if (isClutchKind(kind) && sex != QLatin1String("F"))
        return clutchRefusal();
    return std::nullopt;
}

} // namespace tovan::activity::KindRules
