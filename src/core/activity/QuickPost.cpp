/*
 * Builds the Activity tab's fixed quick-post buttons once and looks them up by kind. start opens
 * the entry in new mode and then sets the button's kind, so the kind change acts on the fresh
 * record.
 */
#include "QuickPost.h"

namespace tovan::activity::QuickPost {

namespace {
// make("Shed", "Shed", "quickShed", true) gives the hint "Post Shed record for this animal with
// today's date."; only Measurements passes a different hint kind ("Measurement").
Button make(const char* kind, const char* hintKind, const char* name, bool today, bool focusWeight = false) {
    QString hint = QStringLiteral("Post %1 record for this animal").arg(QLatin1String(hintKind));
    hint += today ? QStringLiteral(" with today's date.") : QStringLiteral(".");
    return {QLatin1String(kind), hint, QLatin1String(name), focusWeight};
}
} // namespace

const QList<Button>& buttons() {
    // The Feed hint has no date: live scanning drives that button with its own food label.
    static const QList<Button> list{
        make("Defecate", "Defecate", "quickDefecate", true),
        make("Urate", "Urate", "quickUrate", true),
        make("Opaque", "Opaque", "quickOpaque", true),
        make("Shed", "Shed", "quickShed", true),
        make("Feed", "Feed", "quickFeed", false),
        make("Measurements", "Measurement", "quickMeasurements", true, true),
        make("Pairing", "Pairing", "quickPairing", true),
    };
    return list;
}

// Exact match; a kind with no button, such as "Regurge", gives nullptr.
const Button* find(const QString& kind) {
    for (const Button& b : buttons())
        if (b.kind == kind)
            return &b;
    return nullptr;
}

ActivityEntry::Outcome start(ActivityEntry& entry, const QString& animalId, const QDate& defaultDate,
                             const QString& kind) {
    // openNew must come first: setKind acts on the open entry, which here is the new record dated
    // defaultDate.
    entry.openNew(animalId, defaultDate);
    return entry.setKind(kind);
}

} // namespace tovan::activity::QuickPost
