/*
 * Chooses how a row of the activity list is coloured from its record's kind and, for feedings, its
 * Regurge and FoodRefused flags. The named colours feed two builders: one sets both the background
 * and the text, the other keeps the view's own background and sets only the text.
 */
#include "ActivityRowStyle.h"

#include <QStringList>

namespace tovan::activity {

namespace {

const QColor red(0xFF, 0x00, 0x00);
const QColor yellow(0xFF, 0xFF, 0x00);
const QColor gray(0x80, 0x80, 0x80);
const QColor blue(0x00, 0x00, 0xFF);
const QColor silver(0xC0, 0xC0, 0xC0);
const QColor lime(0x00, 0xFF, 0x00);
const QColor black(0x00, 0x00, 0x00);
const QColor maroon(0x80, 0x00, 0x00);
const QColor green(0x00, 0x80, 0x00);

ActivityRowStyle colours(const QColor& background, const QColor& text, bool bold) {
    return {true, false, background, text, bold};
}

ActivityRowStyle onWindow(const QColor& text, bool bold) { return {true, true, QColor(), text, bold}; }

} // namespace

ActivityRowStyle ActivityRowStyle::forRecord(const QString& kind, bool regurge, bool foodRefused) {
    static const QStringList breedingEvents = {
        QStringLiteral("Pairing"),   QStringLiteral("Courting"),            QStringLiteral("Copulation"),
        QStringLiteral("Follicles"), QStringLiteral("Post Ovulation Shed"), QStringLiteral("Ovulation")};
    static const QStringList clutches = {QStringLiteral("Clutch (Eggs Laid)"),
                                         QStringLiteral("Clutch (Live Birth)")};
    const bool feed = kind == QLatin1String("Feed");

    // A default style is uncoloured, so a kind that no rule below matches is drawn normally.
    ActivityRowStyle style;
    if (kind == QLatin1String("Regurge") || (feed && regurge))
        style = colours(red, yellow, true);
    // Runs after the regurgitation rule, so a feeding with both flags ends up as bold red text on
    // the view's own background.
    if (feed && foodRefused)
        style = onWindow(red, true);
    // Neither Feed nor Regurge matches any branch of this chain, so the chain never undoes the two
    // rules above.
    if (kind == QLatin1String("Shed"))
        style = colours(gray, blue, true);
    else if (kind == QLatin1String("Opaque"))
        style = colours(blue, silver, false);
    else if (kind == QLatin1String("Measurements"))
        style = onWindow(blue, true);
    else if (kind == QLatin1String("Medication"))
        style = colours(lime, black, true);
    else if (breedingEvents.contains(kind))
        style = colours(maroon, silver, true);
    else if (clutches.contains(kind))
        style = colours(green, silver, true);
    return style;
}

} // namespace tovan::activity
