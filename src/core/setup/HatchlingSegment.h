#pragma once

#include <QDate>
#include <QString>

namespace tovan::setup {

// One segment of the hatchling ID scheme as the "Hatchling ID Generation" tab edits it. Each rule
// changes only this segment. Texts changed by a rule count as changed by hand, as the boxes do on
// screen: a new "Current Value:" of a numeric segment becomes its text, and a new text sets the
// number of characters unless the prompt box is checked.
struct HatchlingSegment {
    bool numeric = false;
    bool autoIncrement = false;
    bool twoDigitYear = false;
    bool alpha = false;
    bool prompt = false;
    QString value; // "Current Value:"
    QString chars; // "Number of Chars:", empty when not set
    QString text;  // "Segment Will Be:"

    void checkNumeric();
    void checkTwoDigitYear(const QDate& today);
    void checkAlpha();
    // Turning auto increment on is refused unless the segment is numeric: false, and it stays off.
    bool setAutoIncrement(bool on);
    void changeValue(const QString& newValue);
    void changeText(const QString& newText);

    static QString notNumericMessage();
    bool operator==(const HatchlingSegment&) const = default;
};

} // namespace tovan::setup
