#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tovan::breeding {

// One Clutch.DB record, in the table's field order. It belongs to the clutch-kind activity record
// whose (Id, ClutchID) equals its (FemaleID, ClutchID).
struct ClutchRecord {
    QString femaleId;
    QString maleId;
    QString clutchId;
    QDate date;
    QString liveOrEggs; // "Eggs" or "Live"
    bool trackingGenerated = false;
    std::optional<int> goodLive;
    std::optional<int> badLive;
    std::optional<int> questionableLive;
    std::optional<int> totalLive;
    std::optional<int> eggsGood;
    std::optional<int> eggsBad;
    std::optional<int> eggsQuestionable;
    std::optional<int> eggsTotal;
    QDate firstEggPiping; // "Actual Hatch Date:"
    QDate lastEggPiping;  // "Last Hatchling Out:"
    QDate projectedHatchDate;
    QString notes;
    std::optional<int> finalNumberHatchlings;
    std::optional<int> finalNumberLiveBorn;
    QString sire2;
    QString sire3;
    QString sire4;
    QString sire5;
    QString incubationType; // "Maternal" or "Artificial"
    QString maleMorph;
    QString barcode; // five digits, egg clutches only

    bool operator==(const ClutchRecord&) const = default;
};

} // namespace tovan::breeding
