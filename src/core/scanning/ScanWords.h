#pragma once

#include <QList>
#include <QString>

namespace tovan::scanning {

// Where a command's number goes in the activity record it writes.
enum class QuantityField { None, FoodQty, Length, EggCounts, Weight };

// One command word of the scanner labels and what it does live and in station data.
struct CommandWord {
    QString word;         // as printed on the labels, in capitals
    QString kind;         // activity kind written; empty for REFU, the state words and PRINT
    QuantityField quantity = QuantityField::None;
    bool live = true;          // recognised in the main window's box
    bool station = true;       // understood by station posting
    bool savedAtOnce = false;  // live: the window opens with the kind and is saved (WATR SUBC SPOT)
    bool quickPost = false;    // live: the quick post is run and saved (DEFE URAT OPAQ SHED)
    bool opensWithMale = false; // live: the window opens and its scan box takes the male next
    bool lengthFocus = false;   // live: the window opens with the focus on Length (FOLL)
    bool pairing = false;       // station: a pairing word (the next line may be the male)
    bool maintenance = false;   // station: a maintenance word
    bool countFollows = false;  // station: a whole number may follow its delimiter
    bool clutch = false;        // writes a clutch record (KLCH, LTTR)
    QString foodState;          // state words: "LV", "PK", "FT" as kept in scan rows
};

namespace ScanWords {

// Words with a fixed meaning; FEED carries its five-digit food code after it.
inline const QString Feed = QStringLiteral("FEED");
inline const QString Refusal = QStringLiteral("REFU");
inline const QString Weight = QStringLiteral("WGHT");
inline const QString Print = QStringLiteral("PRINT");
inline const QString Rack = QStringLiteral("RACK");
inline const QString Egg = QStringLiteral("EGG");

// Every word, FEED first, in the order of the label table.
const QList<CommandWord>& all();
// The word exactly as given in capitals (or small letters); nullptr when it is none.
const CommandWord* find(const QString& word);
// The word an Act text begins with, letter case ignored (FEED00012 -> FEED); nullptr when none.
const CommandWord* leading(const QString& act);

// The words the main window's box looks for, in the order it tests them.
const QStringList& liveOrder();
// The words that take a male on the next line or scan, in the station order
// (PAIR POVS KLCH LTTR COUR COPU FOLL OVUL SEPA).
const QStringList& pairingWords();
const QStringList& maintenanceWords();
const QStringList& stateWords(); // STATELV STATEPK STATEFT

// "LV" -> "L"; the scanning window's "Live", "P/K", "F/T" (index 0, 1, 2) -> "L", "PK", "FT".
QString activityFoodState(const QString& scanState);
QString defaultFoodState(int feederStateIndex);
const QStringList& feederStateNames(); // "Live", "P/K", "F/T"

} // namespace ScanWords
} // namespace tovan::scanning
