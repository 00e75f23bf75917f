/*
 * Applies the tab's rules to one segment: each check sets its own kind flag and clears the others,
 * then rewrites value and text through changeValue and changeText, so the character count follows
 * the text as the boxes do.
 */
#include "HatchlingSegment.h"

namespace tovan::setup {

QString HatchlingSegment::notNumericMessage() { return QStringLiteral("Must be numeric to be autoincrement."); }

void HatchlingSegment::checkNumeric() {
    numeric = true;
    alpha = false;
    twoDigitYear = false;
    chars = QStringLiteral("2");
    // For a numeric segment changeValue already copies "00" into text; the second call sets it
    // again.
    changeValue(QStringLiteral("00"));
    changeText(QStringLiteral("00"));
}

void HatchlingSegment::checkTwoDigitYear(const QDate& today) {
    twoDigitYear = true;
    numeric = false;
    autoIncrement = false;
    alpha = false;
    chars = QStringLiteral("2");
    // The year modulo 100, padded to two digits: a year ending in 05 gives "05".
    const QString year = QStringLiteral("%1").arg(today.year() % 100, 2, 10, QLatin1Char('0'));
    changeValue(year);
    changeText(year);
}

void HatchlingSegment::checkAlpha() {
    alpha = true;
    numeric = false;
    autoIncrement = false;
    twoDigitYear = false;
    // Clearing the text sets chars to "0" unless prompt is on.
    changeValue(QString());
    changeText(QString());
}

bool HatchlingSegment::setAutoIncrement(bool on) {
    if (on && !numeric) {
        autoIncrement = false;
        return false;
    }
    autoIncrement = on;
    return true;
}

void HatchlingSegment::changeValue(const QString& newValue) {
    value = newValue;
    if (numeric)
        changeText(newValue);
}

void HatchlingSegment::changeText(const QString& newText) {
    text = newText;
    // With prompt on, chars keeps whatever it was last given.
    if (!prompt)
        chars = QString::number(newText.size());
}

} // namespace tovan::setup
