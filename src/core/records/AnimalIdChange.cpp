/*
 * Changes an animal's ID through calls that must come in order: begin() asks and refuses an animal
 * named in clutch rows, and offer() checks the typed ID and, when it passes, hands it to apply(),
 * which rewrites the tables in one transaction. The old ID is kept from begin() for offer(). A
 * gauge started in begin() is turned off when the command ends, and the shown animal is moved to
 * whichever animal the outcome concerns.
 */
#include "AnimalIdChange.h"

#include "AnimalRecord.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "ids/AnimalIdRules.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

namespace tovan::records {

namespace {

// A store error gives its own message, anything else its what() text.
QString errorText(const std::exception& e) {
    if (const auto* se = dynamic_cast<const store::StoreError*>(&e))
        return se->message();
    return QString::fromUtf8(e.what());
}

// Activity rows copied meanwhile keep their Stamp, Month and Year; off again however the command ends.
class RewriteFlag {
public:
    // Sets the flag on construction and clears it in the destructor, so a throw inside apply()
    // clears it too.
    explicit RewriteFlag(app::ProgramFlags& flags) : m_flags(flags) { m_flags.recordRewrite = true; }
    ~RewriteFlag() { m_flags.recordRewrite = false; }
    RewriteFlag(const RewriteFlag&) = delete;
    RewriteFlag& operator=(const RewriteFlag&) = delete;

private:
    app::ProgramFlags& m_flags;
};

} // namespace

QString AnimalIdChange::question(const QString& oldId) {
    return QStringLiteral("Editing of all records for ") + oldId +
           QStringLiteral(" across the entire database will now proceed.  You will be prompted to enter a new ID "
                          "for this animal.");
}
QString AnimalIdChange::femaleClutchMessage(const QString& oldId) {
    return QStringLiteral("The Female Animal ") + oldId +
           QStringLiteral(" has existing Clutch records. Modification to the ID is not possible.");
}
QString AnimalIdChange::maleClutchMessage(const QString& oldId) {
    return QStringLiteral("The Male Animal ") + oldId +
           QStringLiteral(" has existing Clutch records. Modification to the ID is not possible.");
}
QString AnimalIdChange::unsavedMessage(const QString& id) {
    return QStringLiteral("Save or cancel the edits to ") + id + QStringLiteral(" first.");
}
QString AnimalIdChange::emptyIdMessage() { return QStringLiteral("Enter the new ID for this animal."); }
QString AnimalIdChange::singleQuoteMessage() { return ids::AnimalIdRules::singleQuoteMessage(); }
QString AnimalIdChange::doubleQuoteMessage() { return ids::AnimalIdRules::doubleQuoteMessage(); }
QString AnimalIdChange::takenMessage(const QString& newId) { return ids::AnimalIdRules::takenMessage(newId); }
QString AnimalIdChange::locatedMessage() { return QStringLiteral("This record has been located for your convenience."); }
QString AnimalIdChange::completeMessage() { return QStringLiteral("ID Change is complete."); }

AnimalIdChange::AnimalIdChange(app::Session& session, app::Prompter& prompter, AnimalRecord* shown, Gauge gauge)
    : m_session(session), m_prompter(prompter), m_shown(shown), m_gauge(std::move(gauge)) {}

bool AnimalIdChange::begin(const QString& oldId) {
    // Remembered for offer(), which is called only after this returns true.
    m_oldId = oldId;
    if (m_shown && (m_shown->editing() || m_shown->secondHalfEditing())) {
        m_prompter.message(unsavedMessage(oldId));
        return false;
    }
    // Abort ends the command before the gauge starts.
    if (!m_prompter.okAbort(question(oldId)))
        return false;
    m_gauge.set(0, GaugeMaximum);
    try {
        store::Database& db = m_session.db();
        // Clutch rows name their parents by ID and are not rewritten, so either parent keeps its ID.
        if (db.scalar(QStringLiteral("SELECT 1 FROM clutch WHERE FemaleID = ? LIMIT 1"), {oldId}).isValid()) {
            m_prompter.message(femaleClutchMessage(oldId));
            m_gauge.off();
            return false;
        }
        if (db.scalar(QStringLiteral("SELECT 1 FROM clutch WHERE MaleID = ? LIMIT 1"), {oldId}).isValid()) {
            m_prompter.message(maleClutchMessage(oldId));
            m_gauge.off();
            return false;
        }
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        m_gauge.off();
        return false;
    }
    return true;
}

AnimalIdChange::Outcome AnimalIdChange::offer(const QString& newId) {
    // The dialog's own words for an empty ID; every other rule as for any animal ID.
    const ids::AnimalIdRules::Verdict text = ids::AnimalIdRules::checkText(newId);
    // A failing check leaves the dialog open for another try, with the gauge still on.
    if (!text) {
        m_prompter.message(text.fault == ids::AnimalIdRules::Fault::Empty ? emptyIdMessage() : text.message);
        return Outcome::KeepOpen;
    }
    try {
        // An ID already stored moves the shown animal to that record and ends the command rather
        // than asking again.
        if (m_session.db().scalar(QStringLiteral("SELECT 1 FROM master WHERE Id = ? LIMIT 1"), {newId}).isValid()) {
            m_prompter.message(takenMessage(newId));
            if (m_shown)
                m_shown->locate(newId);
            m_prompter.message(locatedMessage());
            m_gauge.off();
            return Outcome::Located;
        }
        // The animal's own ID in another letter case is a correction, not a collision.
        if (const ids::AnimalIdRules::Verdict v = ids::AnimalIdRules::check(m_session.db(), newId, m_oldId); !v) {
            m_prompter.message(v.message);
            return Outcome::KeepOpen;
        }
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        m_gauge.off();
        return Outcome::Failed;
    }
    // Only an ID that passed every check reaches the rewrite.
    return apply(m_oldId, newId) ? Outcome::Changed : Outcome::Failed;
}

void AnimalIdChange::abort() { m_gauge.off(); }

void AnimalIdChange::debugMessage(const QString& text) {
    m_session.debugMessage(m_prompter, text);
}

bool AnimalIdChange::apply(const QString& oldId, const QString& newId) {
    RewriteFlag rewrite(m_session.flags());
    // Read again from the program's debug.ini on every rewrite.
    m_session.flags().debug = m_session.files().flag(app::SettingsFiles::Where::Program, QStringLiteral("debug.ini"));
    store::Database& db = m_session.db();
    try {
        store::Transaction tx(db);
        const QVariantList ids{newId, oldId};
        db.exec(QStringLiteral("UPDATE photos SET Id = ? WHERE Id = ?"), ids);
        // With the photos done the gauge jumps to 2 of 6, before the activity rows count it again.
        m_gauge.set(2, GaugeMaximum);
        debugMessage(QStringLiteral("Photo table processed."));

        // Row by row, so the gauge can count them.
        const QList<QVariantList> rows =
            db.rows(QStringLiteral("SELECT rowid FROM activity WHERE Id = ? ORDER BY rowid"), {oldId});
        for (int i = 0; i < rows.size(); ++i) {
            db.exec(QStringLiteral("UPDATE activity SET Id = ? WHERE rowid = ?"), {newId, rows.at(i).at(0)});
            // Here the gauge counts activity rows: with 4 rows it reads 1/4, 2/4, 3/4 and 4/4.
            m_gauge.set(i + 1, int(rows.size()));
        }
        debugMessage(QStringLiteral("Activity processed."));
        // Other animals' activities that name this one as partner follow the new ID too.
        db.exec(QStringLiteral("UPDATE activity SET PairedWith = ? WHERE PairedWith = ?"), ids);
        debugMessage(QStringLiteral("Activity paired processed."));
        db.exec(QStringLiteral("UPDATE master2 SET Id = ? WHERE Id = ?"), ids);
        debugMessage(QStringLiteral("Master2 processed"));
        db.exec(QStringLiteral("UPDATE master SET Id = ? WHERE Id = ?"), ids);
        debugMessage(QStringLiteral("Master processed"));
        // The tub that holds the animal keeps it under the new ID.
        db.exec(QStringLiteral("UPDATE tubs SET Animalid = ? WHERE Animalid = ?"), ids);
        debugMessage(QStringLiteral("Tubs processed"));
        db.exec(QStringLiteral("UPDATE mastercodes SET Id = ? WHERE Id = ?"), ids);
        debugMessage(QStringLiteral("Codes processed"));
        // A statement that throws skips this commit, so no table changes.
        tx.commit();
    } catch (const std::exception& e) {
        m_prompter.warning(errorText(e));
        m_gauge.off();
        if (m_shown)
            m_shown->refresh();
        return false;
    }
    // GaugeComplete (7) over GaugeMaximum (6) marks the end past the full scale.
    m_gauge.set(GaugeComplete, GaugeMaximum);
    m_prompter.message(completeMessage());
    m_gauge.off();
    if (m_shown) {
        // Refreshed first so the cursor reads the renamed row, then moved to that row by its new
        // ID.
        m_shown->refresh();
        m_shown->locate(newId);
    }
    return true;
}

} // namespace tovan::records
