#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tovan::app {
class Prompter;
}
namespace tovan::store {
class Database;
}

namespace tovan::ids {

// The short all-digit codes behind every barcode: giving new ones from the counters in the
// usersetup row, resolving scanned ones, and re-coding all animals or all racks.
//
// Every allocation writes its counter before the caller stores the code, inside a transaction
// (a savepoint when the caller already holds one), so a number is never given twice.
class ScanCodes {
public:
    using Progress = std::function<void(int done, int total)>;

    struct ClutchRef {
        QString femaleId;
        QString clutchId;
    };

    explicit ScanCodes(store::Database& db) : m_db(db) {}

    // Gives the next animal code from nextcode and appends its mastercodes row for animalId.
    // An empty or non-numeric nextcode is refused (StoreError) and nothing is stored.
    QString newAnimalCode(const QString& animalId);
    // Give the next code; the caller stores it in its record in the same command.
    QString newRackCode();     // nextrackcode
    QString newMorphCode();    // nextmorphcode
    QString newFoodItemCode(); // nextmorphcode
    QString newClutchCode();   // nextmorphcode

    std::optional<QString> animalId(const QString& code);
    std::optional<QString> rackId(const QString& code);
    std::optional<QString> morph(const QString& code);
    std::optional<QString> foodItem(const QString& code); // letter case ignored
    std::optional<ClutchRef> clutch(const QString& code);

    static QString recodeAnimalsQuestion();
    static QString recodeRacksQuestion();
    // Asks first; nothing happens unless the answer is Yes. Returns how many were numbered, or
    // nothing when declined. One transaction: a failure leaves every code and counter as it was.
    std::optional<int> recodeAllAnimals(app::Prompter& prompter, const Progress& progress = {});
    std::optional<int> recodeAllRacks(app::Prompter& prompter, const Progress& progress = {});

private:
    QString allocate(const QString& counter, int width, const QString& kindName, bool emptyIsOne);
    void writeCounter(qint64 setupRow, const QString& counter, qint64 value, const QString& kindName);
    qint64 setupRow();
    std::optional<QString> lookup(const QString& sql, const QString& code);

    store::Database& m_db;
};

} // namespace tovan::ids
