#pragma once

#include <QString>

namespace tovan::store {
class Database;
}

namespace tovan::ids {

// What an animal ID may be, for every way an ID comes into the store: typed for a new animal,
// given by an ID change, composed by the program, read by the command-line tool. Selection
// formulas and transfer files quote IDs, lists and cards must tell them apart, and parts of the
// program match IDs ignoring letter case, so each rule keeps one animal's records from showing
// under another.
class AnimalIdRules {
public:
    enum class Fault { None, SingleQuote, DoubleQuote, Empty, OuterBlanks, ControlCharacter, Taken, TakenOtherCase };

    struct Verdict {
        Fault fault = Fault::None;
        QString message;  // what the keeper is told; empty when the ID is fine
        QString existing; // the stored ID it collides with (Taken, TakenOtherCase)
        explicit operator bool() const { return fault == Fault::None; }
        // Taken either way: the other animal's scan code must survive dropping the new record.
        bool taken() const { return fault == Fault::Taken || fault == Fault::TakenOtherCase; }
    };

    static QString singleQuoteMessage();
    static QString doubleQuoteMessage();
    static QString emptyMessage();
    static QString outerBlanksMessage();
    static QString controlCharacterMessage();
    static QString takenMessage(const QString& id);
    static QString takenOtherCaseMessage(const QString& id, const QString& existing);

    // The text alone: quotes, blank, leading or trailing blanks, control characters.
    static Verdict checkText(const QString& id);
    // The text, then the IDs already stored; `self` is the animal's own present ID (an ID change
    // that only changes letter case is allowed).
    static Verdict check(store::Database& db, const QString& id, const QString& self = {});
    // The stored ID equal to `id` ignoring letter case, other than `self`; empty when none.
    static QString collision(store::Database& db, const QString& id, const QString& self = {});
};

} // namespace tovan::ids
