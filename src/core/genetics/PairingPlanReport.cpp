/*
 * Feeds the Pairing Plan report. season() reads a season's pairings from the breeding activity and
 * clutch tables. fill() works each pairing out through PairingPlanner and writes its outcome rows
 * into pairingplan, and request() wraps fill() as the run's table-filling step. The pairing list
 * comes from a function that is called only when the run fills its tables, so seasonRequest()
 * takes the date at that moment. fill() empties pairingplan before writing, so each run holds only
 * the pairings it was given.
 */
#include "PairingPlanReport.h"

#include "GeneticsError.h"
#include "PairingPlanner.h"
#include "activity/ActivityKinds.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreError.h"

namespace tovan::genetics {

QList<PairingPlanReport::Pairing> PairingPlanReport::season(store::Database& db, const QDate& from,
                                                            const QDate& to) {
    // One placeholder per breeding kind. The kinds come first in params and the two dates last, in
    // the order of the ? marks in the query, and the clutch lookup below reuses those last two.
    const QStringList kinds = activity::ActivityKinds::breeding();
    QStringList marks;
    QVariantList params;
    for (const QString& k : kinds) {
        marks << QStringLiteral("?");
        params << k;
    }
    params << from.toString(Qt::ISODate) << to.toString(Qt::ISODate);
    // One row per animal and mate, carrying the latest record date, the animal's sex and common
    // name from master (empty when it is not there), and the newest non-empty User2 among that
    // pair's records. Rows are ordered by that date, so the list runs oldest pairing first.
    const QList<QVariantList> rows = db.rows(
        QStringLiteral(
            "SELECT a.Id, a.PairedWith, max(a.Date), coalesce(m.Sex, ''), coalesce(m.CommonName, ''), "
            "(SELECT User2 FROM activity b WHERE b.Id = a.Id AND b.PairedWith = a.PairedWith "
            "AND coalesce(b.User2, '') <> '' ORDER BY b.Date DESC LIMIT 1) "
            "FROM activity a LEFT JOIN master m ON m.Id = a.Id "
            "WHERE a.Activity IN (%1) AND coalesce(a.PairedWith, '') <> '' AND a.Date BETWEEN ? AND ? "
            "GROUP BY a.Id, a.PairedWith ORDER BY max(a.Date), a.Id, a.PairedWith")
            .arg(marks.join(QStringLiteral(", "))),
        params);
    PairingPlanner planner(db);
    QList<Pairing> out;
    for (const QVariantList& r : rows) {
        const QString id = r.at(0).toString(), mate = r.at(1).toString();
        // Only Sex "M" makes the record's animal the sire. A female or an animal of unknown sex is
        // taken as the dam, and its mate as the sire.
        const bool male = r.at(3).toString() == QLatin1String("M");
        Pairing p;
        p.sireId = male ? id : mate;
        p.damId = male ? mate : id;
        p.commonName = r.at(4).toString();
        p.paired = QDate::fromString(r.at(2).toString(), Qt::ISODate);
        // The same sire and dam can come back on a separate row, for instance from the mate's own
        // records. That row is merged into the first entry, keeping the later date.
        const auto dupe = std::find_if(out.begin(), out.end(), [&](const Pairing& o) {
            return o.sireId == p.sireId && o.damId == p.damId;
        });
        if (dupe != out.end()) {
            dupe->paired = std::max(dupe->paired, p.paired);
            continue;
        }
        // A parent in the collection takes its stored morph. A sire outside the collection that is
        // the mate of the record's animal takes the User2 text. A dam outside the collection keeps
        // an empty morph.
        for (QString* side : {&p.sireId, &p.damId}) {
            const std::optional<PairingPlanner::Animal> a = planner.animal(*side);
            if (a)
                (side == &p.sireId ? p.sireMorph : p.damMorph) = a->morph;
            else if (side == &p.sireId && !male)
                p.sireMorph = r.at(5).toString(); // the record's male morph
        }
        // Takes the latest clutch of this dam and sire within the season and uses the first
        // recorded of hatchlings, live born, good eggs and good live. The count is 0 when the pair
        // has no clutch.
        p.goodEggs =
            db.scalar(QStringLiteral("SELECT coalesce(FinalNumberHatchlings, FinalNumberLiveBorn, "
                                     "N_eggslaidgood, N_goodlive, 0) FROM clutch WHERE FemaleID = ? AND "
                                     "MaleID = ? AND Date BETWEEN ? AND ? ORDER BY Date DESC LIMIT 1"),
                      {p.damId, p.sireId, params.at(params.size() - 2), params.last()})
                .toInt();
        out << p;
    }
    return out;
}

int PairingPlanReport::fill(store::Database& db, const QList<Pairing>& pairings) {
    // All earlier rows go, whichever run wrote them.
    db.exec(QStringLiteral("DELETE FROM pairingplan"));
    store::Statement insert(
        db, QStringLiteral("INSERT INTO pairingplan (Seq, Row, SireID, SireMorph, DamID, DamMorph, "
                           "CommonName, Paired, Eggs, Outcome, Percent, Expected, Notes) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    PairingPlanner planner(db);
    int written = 0;
    for (int seq = 0; seq < pairings.size(); ++seq) {
        const Pairing& p = pairings.at(seq);
        // An invalid date and an egg count of 0 are written as NULL rather than as text or zero.
        const QVariant paired = p.paired.isValid() ? QVariant(p.paired.toString(Qt::ISODate)) : QVariant();
        const QVariant eggs = p.goodEggs > 0 ? QVariant(p.goodEggs) : QVariant();
        // Writes one row of pairing seq+1 and counts it; Seq and Row are both 1-based. The
        // prepared statement is reset before each bind so it can be reused.
        const auto row = [&](int n, const QString& sireMorph, const QString& damMorph,
                             const QVariant& outcome, const QVariant& percent, const QVariant& expected,
                             const QString& notes) {
            insert.reset();
            insert.bindAll({seq + 1, n, p.sireId, sireMorph, p.damId, damMorph, p.commonName, paired, eggs,
                            outcome, percent, expected, notes.isEmpty() ? QVariant() : QVariant(notes)});
            insert.next();
            ++written;
        };
        try {
            // An ID is passed on only when the animal exists. A parent missing from master is then
            // worked out from its morph text instead of being refused by the planner.
            const bool sireKnown = !p.sireId.isEmpty() && planner.animal(p.sireId);
            const bool damKnown = !p.damId.isEmpty() && planner.animal(p.damId);
            const PairingPlanner::Plan plan =
                planner.crossWithTyped(p.commonName, sireKnown ? p.sireId : QString(), p.sireMorph,
                                       damKnown ? p.damId : QString(), p.damMorph);
            const ClutchForecast f = PairingCross::forecast(plan.result, p.goodEggs);
            QStringList notes = plan.result.notes;
            // The rarest-showing note needs eggs to count in. With no clutch, the expected numbers
            // are left out as well.
            if (p.goodEggs > 0 && f.rarest >= 0)
                notes << QStringLiteral("Chance of at least one %1 in %2: %3%.")
                             .arg(plan.result.rows.at(f.rarest).label())
                             .arg(p.goodEggs)
                             .arg(QString::number(f.atLeastOne * 100.0, 'f', 2));
            for (int i = 0; i < plan.result.rows.size(); ++i) {
                const OutcomeRow& o = plan.result.rows.at(i);
                // Percent is stored as a percentage, e.g. a chance of 1/4 as 25.0. Every row of
                // the pairing repeats the parents' texts.
                row(i + 1, plan.result.sireText, plan.result.damText, o.label(), o.chance.toDouble() * 100.0,
                    p.goodEggs > 0 ? QVariant(f.expected.at(i)) : QVariant(),
                    // On the last row: a group footer shows its group's last row.
                    i == plan.result.rows.size() - 1 ? notes.join(QLatin1Char('\n')) : QString());
            }
        } catch (const store::StoreError&) {
            // Database failures are not a pairing's problem: they leave fill() and end the run.
            throw;
        } catch (const GeneticsError& e) {
            // A refusal (missing animal, wrong sex, unknown common name) writes one row with no
            // outcome. The row holds the parents' morphs as season() found them and the message as
            // its note.
            row(1, p.sireMorph, p.damMorph, QVariant(), QVariant(), QVariant(), e.message());
        } catch (const std::runtime_error& e) {
            // A pairing whose young never hatch, or has too many kinds: said on its row.
            row(1, p.sireMorph, p.damMorph, QVariant(), QVariant(), QVariant(), QString::fromUtf8(e.what()));
        }
    }
    return written;
}

reports::ReportRequest PairingPlanReport::request(reports::ReportJob& job, store::Database& db,
                                                  std::function<QList<Pairing>()> pairings) {
    reports::ReportRequest r;
    r.job = &job;
    r.reportFile = reportFile();
    r.title = title();
    // db is captured by reference and must outlive the request. pairings() runs only when the
    // report fills its tables.
    r.fillTables = [&db, pairings = std::move(pairings)] { fill(db, pairings()); };
    return r;
}

reports::ReportRequest PairingPlanReport::seasonRequest(reports::ReportJob& job, store::Database& db) {
    return request(job, db, [&db] {
        const QDate today = QDate::currentDate();
        // Covers a year back plus one day through today, both ends inclusive: twelve months with
        // no calendar day counted twice.
        return season(db, today.addYears(-1).addDays(1), today);
    });
}

} // namespace tovan::genetics
