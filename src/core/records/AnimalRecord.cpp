/*
 * Presents one animal as two linked tables, master and its detail master2, kept on the same ID:
 * the master cursor moves under the collection filter, and followDetail() ranges master2 to the
 * master's ID after each move. Edits open both halves; a move, a new animal or a save posts them
 * together, and a new animal is stored only after its ID passes the ID rules, with its scan code
 * allocated in the same transaction. Commands catch their errors in recover() and end by emitting
 * stateChanged and, where the current animal may differ, currentChanged.
 */
#include "AnimalRecord.h"

#include "app/Session.h"
#include "ids/AnimalIdRules.h"
#include "ids/AnimalIds.h"
#include "ids/ScanCodes.h"
#include "racks/RackPlacement.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QDate>

namespace tovan::records {

using store::StoreError;
using store::Table;
using store::Transaction;

AnimalRecord::AnimalRecord(app::Session& session, app::Prompter& prompter, QObject* parent)
    : QObject(parent), m_session(session), m_prompter(prompter), m_master(session.db(), QStringLiteral("Master.db")),
      m_master2(session.db(), QStringLiteral("Master2.db")) {
    // The two halves always carry the same ID.
    m_master2.setBeforePost([this](Table& t) { t.setText(QStringLiteral("Id"), m_master.asText(QStringLiteral("Id"))); });
    // An empty filter text leaves every animal in view.
    const QString filter = m_session.collectionFilter().filterText();
    if (!filter.isEmpty())
        m_master.setFilter(filter);
    m_master.first();
    followDetail();
}

AnimalRecord::~AnimalRecord() = default;

void AnimalRecord::followDetail() {
    // Any unposted detail edit is dropped before the range changes, so it never lands on another
    // animal.
    m_master2.cancel();
    m_master2.setRange({QStringLiteral("Id")}, {m_master.asText(QStringLiteral("Id"))});
    m_master2.first();
}

bool AnimalRecord::postPending() {
    if (m_master.state() == Table::State::Browse && m_master2.state() == Table::State::Browse)
        return true;
    // A new animal goes through storeNew(), which checks its ID and can refuse with false; an edit
    // of a stored animal posts both halves or neither.
    if (inserting())
        return storeNew(false);
    Transaction tx(m_session.db());
    postBoth();
    tx.commit();
    return true;
}

void AnimalRecord::postBoth() {
    m_master.post();
    // master2 is posted only when it has an edit open.
    if (m_master2.state() != Table::State::Browse)
        m_master2.post();
}

template <typename Move> void AnimalRecord::move(Move m) {
    try {
        // A new animal whose ID is refused stays (or is dropped, as the refusal says): no move.
        if (!postPending()) {
            emit stateChanged();
            emit currentChanged();
            return;
        }
        // m() runs only after the pending edit was posted, and followDetail() then binds master2
        // to wherever the cursor landed.
        m();
        followDetail();
    } catch (const std::exception& e) {
        // A failed post or move warns and reads the record again; the signals below still fire.
        recover(e);
    }
    emit stateChanged();
    emit currentChanged();
}

void AnimalRecord::first() { move([this] { m_master.first(); }); }
void AnimalRecord::last() { move([this] { m_master.last(); }); }
void AnimalRecord::next() { move([this] { m_master.next(); }); }
void AnimalRecord::prior() { move([this] { m_master.prior(); }); }
void AnimalRecord::refresh() { move([this] { m_master.refresh(); }); }

bool AnimalRecord::locate(const QString& id) {
    bool found = false;
    // found stays false when the pending post refuses or anything throws.
    move([&] { found = m_master.locate(QStringLiteral("Id"), {id}); });
    return found;
}

void AnimalRecord::applyCollectionFilter() {
    move([this] {
        const QString filter = m_session.collectionFilter().filterText();
        if (filter.isEmpty())
            m_master.clearFilter();
        else
            m_master.setFilter(filter);
        m_master.first();
    });
}

// An empty table counts as both first and last.
bool AnimalRecord::atFirst() { return m_master.isEmpty() || m_master.recNo() == 0; }
bool AnimalRecord::atLast() { return m_master.isEmpty() || m_master.recNo() == m_master.recordCount() - 1; }

QString AnimalRecord::id() { return m_master.asText(QStringLiteral("Id")); }

bool AnimalRecord::isMasterField(const QString& field) const { return m_master.fieldIndex(field) >= 0; }

QString AnimalRecord::text(const QString& field) {
    // Any field that master lacks is read from master2.
    return isMasterField(field) ? m_master.asText(field) : m_master2.asText(field);
}

void AnimalRecord::setText(const QString& field, const QString& text) {
    // starting is true while either half is still browsing, so one typed value opens both halves.
    const bool starting =
        m_master.state() == Table::State::Browse || m_master2.state() == Table::State::Browse;
    if (starting)
        beginEdit();
    // The new state is reported once the value is in, so a redraw shows what was typed.
    try {
        (isMasterField(field) ? m_master : m_master2).setText(field, text);
    } catch (...) {
        if (starting)
            emit stateChanged();
        throw;
    }
    if (starting)
        emit stateChanged();
}

void AnimalRecord::beginEdit() {
    // An empty table with no new record has no row to edit.
    if (m_master.isEmpty() && m_master.state() == Table::State::Browse)
        return; // nothing to edit
    m_master.edit();
    m_master2.edit(); // an animal without its second half gets one
}

void AnimalRecord::edit() {
    try {
        beginEdit();
    } catch (const std::exception& e) {
        recover(e);
    }
    emit stateChanged();
}

void AnimalRecord::startNew() {
    try {
        if (!postPending()) {
            emit stateChanged();
            emit currentChanged();
            return;
        }
        m_scanCodePending = false;
        m_master.insert();
        // Unticked marks are stored as false, so the collection filters see new animals.
        for (const char* mark : {"Sold", "Dead", "Inactive"})
            m_master.setValue(QLatin1String(mark), false);
        // A keeper enters an animal mostly on the day it arrives.
        m_master.setValue(QStringLiteral("DateIn"), QDate::currentDate());
        // Ranges master2 to an empty ID while the new animal has none.
        m_master2.setRange({QStringLiteral("Id")}, {QString()});
        m_idEnabled = false;
        m_duplicateRejected = false;
        // With recordGeneration set, the ID question is skipped.
        if (!m_session.flags().recordGeneration) {
            if (m_prompter.confirm(QStringLiteral("Use the system auto-assigned ID?"))) {
                // A refused automatic ID returns at once, without opening the halves for editing.
                if (!autoAssignId()) {
                    emit stateChanged();
                    emit currentChanged();
                    return;
                }
            } else {
                m_prompter.message(QStringLiteral("You Must Enter a Unique ID for this animal in the ID field."));
                // A typed ID is stored later, when the focus leaves the ID field or on save.
                m_idEnabled = true;
                m_scanCodePending = true;
            }
        }
        if (m_master2.state() == Table::State::Browse)
            m_master2.edit(); // edits the row a save just made, or starts the one new row
        m_master.edit();
    } catch (const std::exception& e) {
        recover(e);
    }
    emit stateChanged();
    emit currentChanged();
}

bool AnimalRecord::autoAssignId() {
    store::Database& db = m_session.db();
    ids::AnimalIds ids(db);
    ids::AnimalIds::AutoId taken = ids.takeAutoId(QDate::currentDate().year());
    // A number whose ID was typed in by hand is passed over rather than refused again and again.
    while (!ids::AnimalIdRules::collision(db, taken.id).isEmpty())
        taken = ids.takeAutoId(QDate::currentDate().year());
    // Shown before the store is locked for writing: other workstations wait for no dialog.
    m_prompter.message(taken.message);
    // The animal is stored at once under this ID, with its scan code, and stays open for editing.
    m_master.setText(QStringLiteral("Id"), taken.id);
    m_scanCodePending = true;
    return storeNew(true);
}

void AnimalRecord::allocateScanCode() {
    ids::ScanCodes(m_session.db()).newAnimalCode(m_master.asText(QStringLiteral("Id")));
    m_scanCodePending = false;
}

bool AnimalRecord::refuseId(const ids::AnimalIdRules::Verdict& verdict) {
    // Always returns false, so callers can pass its result on as the refusal.
    m_prompter.message(verdict.message);
    switch (verdict.fault) {
    case ids::AnimalIdRules::Fault::SingleQuote:
    case ids::AnimalIdRules::Fault::DoubleQuote:
    case ids::AnimalIdRules::Fault::Taken:
    case ids::AnimalIdRules::Fault::TakenOtherCase:
        // The new record is dropped; the other animal's scan code stays.
        m_duplicateRejected = verdict.taken();
        // m_duplicateRejected is set before cancel() reads it, so an ID that another animal holds
        // keeps that animal's code.
        cancel();
        break;
    default:
        break; // the keeper corrects the ID; nothing typed is lost
    }
    return false;
}

bool AnimalRecord::storeNew(bool keepEditing) {
    const QString id = m_master.asText(QStringLiteral("Id"));
    if (const ids::AnimalIdRules::Verdict v = ids::AnimalIdRules::check(m_session.db(), id); !v)
        return refuseId(v);
    // The pending mark is saved so a failed store can restore it, and the next try allocates the
    // code again.
    const bool pending = m_scanCodePending;
    try {
        Transaction tx(m_session.db());
        // The code first: when storing the animal fails, the code goes back with it.
        if (m_scanCodePending)
            allocateScanCode();
        if (m_master2.state() == Table::State::Browse)
            m_master2.edit();
        // An empty feeding interval is stored as 0.
        if (m_master2.asText(QStringLiteral("FeedingInterval")).isEmpty())
            m_master2.setText(QStringLiteral("FeedingInterval"), QStringLiteral("0"));
        if (!m_session.flags().recordGeneration) {
            // Sold and Dead follow whether a sale price or a date of death was entered: a
            // SoldPrice of 40 marks the animal Sold.
            m_master.setValue(QStringLiteral("Sold"), !m_master2.asText(QStringLiteral("SoldPrice")).isEmpty());
            m_master.setValue(QStringLiteral("Dead"), !m_master2.asText(QStringLiteral("DOD")).isEmpty());
        }
        postBoth();
        tx.commit();
    } catch (const StoreError& e) {
        m_scanCodePending = pending;
        // Only a duplicate key becomes a refusal; any other store error goes on to the caller.
        if (!e.isDuplicateKey())
            throw;
        // Another workstation stored the same ID meanwhile.
        return refuseId({ids::AnimalIdRules::Fault::Taken, ids::AnimalIdRules::takenMessage(id), id});
    } catch (...) {
        m_scanCodePending = pending;
        throw;
    }
    // The ID is stored: the field locks and followDetail() binds master2 to the stored ID.
    m_idEnabled = false;
    m_duplicateRejected = false;
    followDetail();
    // keepEditing reopens both halves so the keeper goes on typing the new animal's details.
    if (keepEditing) {
        m_master.edit();
        m_master2.edit();
    }
    return true;
}

void AnimalRecord::leaveIdField(const QString& typedId) {
    // Only a new animal is stored on leaving the ID field.
    if (!inserting())
        return;
    // Nothing typed yet (the focus went on to a button or another field): keep waiting for it.
    if (typedId.isEmpty() && m_master.asText(QStringLiteral("Id")).isEmpty())
        return;
    try {
        m_master.setText(QStringLiteral("Id"), typedId);
        storeNew(true);
    } catch (const std::exception& e) {
        recover(e);
    }
    emit stateChanged();
    emit currentChanged();
}

AnimalRecord::SaveResult AnimalRecord::save() {
    // With nothing to post, save still locks the ID field and reports success.
    if (m_master.state() == Table::State::Browse && m_master2.state() == Table::State::Browse) {
        m_idEnabled = false;
        emit stateChanged();
        return SaveResult::Saved;
    }
    bool askRack = false;
    try {
        // A new animal's ID is checked before anything is asked about it.
        if (inserting()) {
            if (const ids::AnimalIdRules::Verdict v =
                    ids::AnimalIdRules::check(m_session.db(), m_master.asText(QStringLiteral("Id")));
                !v) {
                refuseId(v);
                emit stateChanged();
                emit currentChanged();
                return SaveResult::Failed;
            }
        }
        if (m_master.state() == Table::State::Browse)
            m_master.edit();
        // As in storeNew(), Sold and Dead are derived from the sale price and the date of death
        // before posting.
        const bool sold = !m_master2.asText(QStringLiteral("SoldPrice")).isEmpty();
        const bool dead = !m_master2.asText(QStringLiteral("DOD")).isEmpty();
        m_master.setValue(QStringLiteral("Sold"), sold);
        m_master.setValue(QStringLiteral("Dead"), dead);
        // The rack question comes only for an animal that is sold, dead or inactive, and it
        // defaults to No.
        if (sold || dead || m_master.asBool(QStringLiteral("Inactive")))
            askRack = m_prompter.confirm(
                QStringLiteral("Would you like to remove this animal from the rack location?"), app::Prompter::Default::No);
        // A new animal's tub is left alone here: it is stored through postPending(), and a yes
        // answer comes back as SavedAskRack.
        if (askRack && !inserting()) {
            // The record and its tub change together or not at all.
            Transaction tx(m_session.db());
            postBoth();
            const bool left = racks::RackPlacement(m_session.db()).removeAnimal(id());
            tx.commit();
            // Both halves are read again only when the animal actually left a tub.
            if (left) {
                m_master.refresh();
                followDetail();
            }
        } else if (!postPending()) {
            emit stateChanged();
            emit currentChanged();
            return SaveResult::Failed;
        }
    } catch (const std::exception& e) {
        // A failed save warns through recover() and reports Failed.
        recover(e);
        emit stateChanged();
        return SaveResult::Failed;
    }
    m_idEnabled = false;
    emit stateChanged();
    emit currentChanged();
    return askRack ? SaveResult::SavedAskRack : SaveResult::Saved;
}

void AnimalRecord::cancel() {
    try {
        if (inserting()) {
            // Only a code of this new, unstored animal goes: never one that an existing animal
            // with the same ID owns.
            const QString typed = m_master.asText(QStringLiteral("Id"));
            // After a duplicate refusal the code under that ID belongs to the other animal, so
            // nothing is deleted.
            if (!m_duplicateRejected)
                m_session.db().exec(QStringLiteral("DELETE FROM mastercodes WHERE Id = ? AND NOT EXISTS "
                                                   "(SELECT 1 FROM master WHERE master.Id = mastercodes.Id)"),
                                    {typed});
            m_scanCodePending = false;
        }
        // master2 is cancelled before master; master is then read again and master2 follows it.
        m_master2.cancel();
        m_master.cancel();
        m_master.refresh();
        followDetail();
    } catch (const std::exception& e) {
        recover(e);
    }
    m_idEnabled = false;
    m_duplicateRejected = false;
    emit stateChanged();
    emit currentChanged();
}

void AnimalRecord::postAsIs() {
    try {
        // The result is ignored: a refused new ID has already been reported through refuseId().
        postPending();
    } catch (const std::exception& e) {
        recover(e);
    }
    emit stateChanged();
}

QString AnimalRecord::scanCode() {
    return m_session.db()
        .scalar(QStringLiteral("SELECT Code FROM mastercodes WHERE Id = ? ORDER BY rowid LIMIT 1"), {id()})
        .toString();
}

std::optional<QList<QVariantList>> AnimalRecord::clutchHistory() {
    const QString sex = text(QStringLiteral("Sex"));
    QString where;
    // F and M select the clutches in which the animal is mother or father, ordered by date; U
    // looks it up as mother without ordering; any other sex gives no history at all.
    if (sex == QLatin1String("F"))
        where = QStringLiteral("WHERE FemaleID = ? ORDER BY Date");
    else if (sex == QLatin1String("M"))
        where = QStringLiteral("WHERE MaleID = ? ORDER BY Date");
    else if (sex == QLatin1String("U"))
        where = QStringLiteral("WHERE FemaleID = ?");
    else
        return std::nullopt;
    return m_session.db().rows(QStringLiteral("SELECT * FROM clutch ") + where, {id()});
}

void AnimalRecord::recover(const std::exception& e) {
    const auto* se = dynamic_cast<const StoreError*>(&e);
    m_prompter.warning(se ? se->message() : QString::fromUtf8(e.what()));
    // A rolled-back command may have left a half thinking its row is stored: read both again.
    try {
        // Only a browsing master is read again, so an edit still open keeps what was typed; a
        // failure while reading again is swallowed, so the first warning stays the only one.
        if (m_master.state() == Table::State::Browse) {
            m_master.refresh();
            followDetail();
        }
    } catch (const std::exception&) {
    }
}

} // namespace tovan::records
