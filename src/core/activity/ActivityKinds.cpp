/*
 * Names the activity kinds the program knows: the twenty built-in ones, the kinds two list
 * upgrades add, and the breeding kinds. present() merges the upgrades onto the built-in list, and
 * isProtected() tests a name against that merge, so every breeding kind, upgrade kinds included,
 * counts as protected.
 */
#include "ActivityKinds.h"

namespace tovan::activity::ActivityKinds {

QStringList builtIn() {
    return {QStringLiteral("Feed"),        QStringLiteral("Regurge"),
            QStringLiteral("Observation"), QStringLiteral("Cage Maintenance"),
            QStringLiteral("Defecate"),    QStringLiteral("Urate"),
            QStringLiteral("Opaque"),      QStringLiteral("Shed"),
            QStringLiteral("Measurements"), QStringLiteral("Medication"),
            QStringLiteral("Cycled"),      QStringLiteral("Cooling"),
            QStringLiteral("Burmation"),   QStringLiteral("Pairing"),
            QStringLiteral("Courting"),    QStringLiteral("Copulation"),
            QStringLiteral("Follicles"),   QStringLiteral("Ovulation"),
            QStringLiteral("Clutch (Eggs Laid)"), QStringLiteral("Clutch (Live Birth)")};
}

QStringList firstListUpgrade() {
    return {QStringLiteral("Spot Clean"), QStringLiteral("Water Change"), QStringLiteral("Substrate Change"),
            QStringLiteral("Follicles"), QStringLiteral("Separate")};
}

QStringList secondListUpgrade() { return {QStringLiteral("Post Ovulation Shed")}; }

QStringList present() {
    QStringList all = builtIn();
    // Upgrade kinds that are already built in are skipped. Follicles keeps its built-in place, so
    // the result holds 20 + 4 + 1 = 25 names rather than 26.
    for (const QString& k : firstListUpgrade() + secondListUpgrade())
        if (!all.contains(k))
            all << k;
    return all;
}

QStringList breeding() {
    return {QStringLiteral("Cycled"),    QStringLiteral("Cooling"),    QStringLiteral("Burmation"),
            QStringLiteral("Pairing"),   QStringLiteral("Separate"),   QStringLiteral("Courting"),
            QStringLiteral("Copulation"), QStringLiteral("Follicles"), QStringLiteral("Ovulation"),
            QStringLiteral("Post Ovulation Shed"), QStringLiteral("Clutch (Eggs Laid)"),
            QStringLiteral("Clutch (Live Birth)")};
}

// Builds the whole list on each call, and the match is exact, so "feed" is not protected.
bool isProtected(const QString& kind) { return present().contains(kind); }

} // namespace tovan::activity::ActivityKinds
