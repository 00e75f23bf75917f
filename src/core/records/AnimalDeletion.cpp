/*
 * Deletes an animal in stages: it refuses while the shown animal has an edit open, then counts the
 * animal's activities, photos and clutches as mother for the first question. After two
 * confirmations it runs seven statements in one transaction while a gauge follows them. A store
 * failure ends in a warning and a false result, and once the deletion has been attempted the shown
 * record is refreshed whether it committed or not.
 */
#include "AnimalDeletion.h"

#include "AnimalIdChange.h"
#include "AnimalRecord.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

namespace tovan::records {

QString AnimalDeletion::warningQuestion() {
    return QStringLiteral("This action is permanent and non-reversable.  Are you sure you want to continue?");
}
QString AnimalDeletion::warningQuestion(const QString& id, qint64 activities, qint64 photos, qint64 clutches) {
    auto count = [](qint64 n, const char* one, const char* many) {
        // n == 1 picks the singular: "1 photo", but "0 photos" and "3 photos".
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    return warningQuestion() + QStringLiteral("\n\n") + id + QStringLiteral(" will be deleted with its ") +
           count(activities, "activity record", "activity records") + QStringLiteral(", ") +
           count(photos, "photo", "photos") + QStringLiteral(" and ") +
           count(clutches, "clutch record", "clutch records") + QLatin1Char('.');
}
QString AnimalDeletion::question(const QString& id) {
    return QStringLiteral("Complete Deletion of all records for ") + id +
           QStringLiteral(" across the entire database will now proceed");
}
QString AnimalDeletion::completeMessage() { return QStringLiteral("Deletion process complete."); }

AnimalDeletion::AnimalDeletion(app::Session& session, app::Prompter& prompter, AnimalRecord* shown, Gauge gauge)
    : m_session(session), m_prompter(prompter), m_shown(shown), m_gauge(std::move(gauge)) {}

bool AnimalDeletion::run(const QString& id) {
    // Either half of the shown animal being edited stops the command before anything is read.
    if (m_shown && (m_shown->editing() || m_shown->secondHalfEditing())) {
        m_prompter.message(AnimalIdChange::unsavedMessage(id));
        return false;
    }
    store::Database& db = m_session.db();
    qint64 counts[3] = {};
    try {
        int i = 0;
        // The counts land in the array in this order: activities, photos, clutches.
        for (const char* sql : {"SELECT count(*) FROM activity WHERE Id = ?", "SELECT count(*) FROM photos WHERE Id = ?",
                                "SELECT count(*) FROM clutch WHERE FemaleID = ?"})
            counts[i++] = db.scalar(QLatin1String(sql), {id}).toLongLong();
    } catch (const std::exception& e) {
        // A store error supplies its own message; any other exception its what() text.
        const auto* se = dynamic_cast<const store::StoreError*>(&e);
        m_prompter.warning(se ? se->message() : QString::fromUtf8(e.what()));
        return false;
    }
    // Both answers default to No: Enter pressed twice keeps the animal's history.
    if (!m_prompter.confirm(warningQuestion(id, counts[0], counts[1], counts[2]), app::Prompter::Default::No))
        return false;
    if (!m_prompter.okAbort(question(id), app::Prompter::Default::No))
        return false;
    // Clutches as father, other animals' pairings and parent fields keep the ID: they are the
    // other animals' history.
    const QString steps[] = {
        QStringLiteral("DELETE FROM mastercodes WHERE Id = ?"),
        QStringLiteral("DELETE FROM clutch WHERE FemaleID = ?"),
        QStringLiteral("DELETE FROM photos WHERE Id = ?"),
        QStringLiteral("DELETE FROM activity WHERE Id = ?"),
        QStringLiteral("UPDATE tubs SET Animalid = NULL WHERE Animalid = ?"),
        QStringLiteral("DELETE FROM master2 WHERE Id = ?"),
        QStringLiteral("DELETE FROM master WHERE Id = ?"),
    };
    // The gauge starts at 0 of 6; each statement then sets it to its own index, so the seventh and
    // last leaves it at 6.
    m_gauge.set(0, GaugeMaximum);
    try {
        store::Transaction tx(db);
        int step = 0;
        for (const QString& sql : steps) {
            db.exec(sql, {id});
            m_gauge.set(step++, GaugeMaximum);
        }
        // Reached only when every statement ran; a throw skips the commit, so nothing is
        // committed.
        tx.commit();
    } catch (const std::exception& e) {
        const auto* se = dynamic_cast<const store::StoreError*>(&e);
        m_prompter.warning(se ? se->message() : QString::fromUtf8(e.what()));
        m_gauge.off();
        // Read again so the shown record matches the stored rows after the failure.
        if (m_shown)
            m_shown->refresh();
        return false;
    }
    m_prompter.message(completeMessage());
    m_gauge.off();
    // The cursor stays at the deleted row's place, which the animal that follows now holds.
    if (m_shown)
        m_shown->refresh();
    return true;
}

} // namespace tovan::records
