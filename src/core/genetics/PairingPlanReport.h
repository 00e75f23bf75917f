#pragma once

#include "reports/run/ReportRequest.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace tovan::store {
class Database;
}
namespace tovan::reports {
class ReportJob;
}

namespace tovan::genetics {

// The "Pairing Plan" report: the pairings of a season with the young each should give. The
// outcomes cannot be worked out in a report's SQL, so the working table pairingplan is filled
// just before the report reads it, in the run's own transaction (as the pick lists fill theirs).
class PairingPlanReport {
public:
    static QString reportFile() { return QStringLiteral("Reports/pairingplan.rpt"); }
    static QString title() { return QStringLiteral("Pairing Plan"); }

    // One pairing: each parent by ID when it is in the collection, else by its morph.
    struct Pairing {
        QString commonName;
        QString sireId;
        QString sireMorph;
        QString damId;
        QString damMorph;
        QDate paired;     // the latest breeding record of the two in the season
        int goodEggs = 0; // of the pair's latest clutch in the season (hatched, else good); 0 none
    };

    // The pairings of a season: every breeding record (pairing kinds and clutches) that names a
    // mate, dated from..to, once per pair; the male is the animal whose Sex is "M" (the mate of a
    // female's record otherwise), his morph the record's male morph when he is not in the collection.
    static QList<Pairing> season(store::Database& db, const QDate& from, const QDate& to);
    // Works each pairing out into pairingplan, its earlier rows gone; a pairing that cannot be
    // worked out gets one row with the reason as its note. Returns the rows written.
    static int fill(store::Database& db, const QList<Pairing>& pairings);
    // The report's run on a job, filling the table with the pairings given when the run reads.
    static reports::ReportRequest request(reports::ReportJob& job, store::Database& db,
                                          std::function<QList<Pairing>()> pairings);
    // Breeding > "Pairing Plan": the season is the twelve months up to the day of the run.
    static reports::ReportRequest seasonRequest(reports::ReportJob& job, store::Database& db);
};

} // namespace tovan::genetics
