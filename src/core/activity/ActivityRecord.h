#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tovan::activity {

// One Activity.db record as a writer fills it, in the table's field order. Empty text and empty
// optionals are stored as empty fields; the five flags are always stored as True or False.
struct ActivityRecord {
    QString id;
    QDate date;
    QString activity;
    QString notes;
    QString foodType;
    QString foodState;
    bool regurge = false;
    bool forceFeed = false;
    bool overNight = false;
    bool foodRefused = false;
    std::optional<int> foodQty;
    QString stamp; // derived when stored, except by station posting and record rewrites
    QString month; // derived likewise
    QString year;  // derived likewise
    std::optional<double> totalAssociatedCost;
    std::optional<double> length;
    std::optional<double> weight;
    QString lengthUnit;
    QString weightUnit;
    QString pairedWith; // the male of a breeding record
    std::optional<int> numEggsLaid;
    std::optional<int> numEggsGood;
    std::optional<int> numEggsBad;
    std::optional<int> numEggsQuestionable;
    QString clutchId;
    QString user1;
    QString user2; // the male's morph
    bool scented = false;

    bool operator==(const ActivityRecord&) const = default;
};

} // namespace tovan::activity
