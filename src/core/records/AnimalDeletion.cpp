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
    return QStringLiteral("This action is permenant and non-reversable.  Are you sure you want to continue?");
}
QString AnimalDeletion::question(const QString& id) {
    return QStringLiteral("Complete Deletion of all records for ") + id +
           QStringLiteral(" across the entire database will now proceed");
}
QString AnimalDeletion::completeMessage() { return QStringLiteral("Deletion process complete."); }

AnimalDeletion::AnimalDeletion(app::Session& session, app::Prompter& prompter, AnimalRecord* shown, Gauge gauge)
    : m_session(session), m_prompter(prompter), m_shown(shown), m_gauge(std::move(gauge)) {}

bool AnimalDeletion::run(const QString& id) {
    if (m_shown && (m_shown->editing() || m_shown->secondHalfEditing())) {
        m_prompter.message(AnimalIdChange::unsavedMessage(id));
        return false;
    }
    if (!m_prompter.confirm(warningQuestion()))
        return false;
    if (!m_prompter.okAbort(question(id)))
        return false;
    store::Database& db = m_session.db();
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
    m_gauge.set(0, GaugeMaximum);
    try {
        store::Transaction tx(db);
        int step = 0;
        for (const QString& sql : steps) {
            db.exec(sql, {id});
            m_gauge.set(step++, GaugeMaximum);
        }
        tx.commit();
    } catch (const std::exception& e) {
        const auto* se = dynamic_cast<const store::StoreError*>(&e);
        m_prompter.warning(se ? se->message() : QString::fromUtf8(e.what()));
        m_gauge.off();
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
