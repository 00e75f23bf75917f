/*
 * Keeps the list of one animal's photos read from the PhotoStore, the index of the one shown, and
 * a separate copy being edited, and reports changes through the changed and stateChanged signals.
 * showAnimal and reread refill the list through load, which keeps the shown row by rowid. The
 * field setters start an edit through beginEdit, and save, cancel or postPending end it by
 * returning to Browse. Moving and switching animals first store or drop a pending edit, while the
 * Photos tab commands do nothing during an edit. Store failures are caught and shown through the
 * prompter rather than passed on.
 */
#include "AnimalPhotos.h"

#include "app/Prompter.h"
#include "store/Database.h"
#include "store/FieldValue.h"
#include "store/StoreError.h"

#include <algorithm>

namespace tovan::photos {

// The default clock reads the current local time; setClock replaces it for every later save.
AnimalPhotos::AnimalPhotos(store::Database& db, app::Prompter& prompter, QObject* parent)
    : QObject(parent), m_db(db), m_prompter(prompter), m_store(db),
      m_clock([] { return QDateTime::currentDateTime(); }) {}

// Returns false so a caller can end with `return fail(e);`.
bool AnimalPhotos::fail(const std::exception& e) {
    m_prompter.warning(store::errorText(e));
    return false;
}

void AnimalPhotos::showAnimal(const QString& id) {
    // The same non-empty ID only rereads, keeping the shown photo and any edit; an empty ID always
    // goes on to reload.
    if (id == m_id && !id.isEmpty()) {
        reread();
        return;
    }
    if (editing() && !postPending(EmptyNew::Drop))
        cancel(); // storing failed and said why; the photo belonged to the animal left behind
    m_id = id;
    // -1 matches no rowid, so load lands on the first photo.
    load(-1);
    emit changed();
}

void AnimalPhotos::reread() {
    if (editing())
        return; // the edit stays as it is until saved or cancelled
    const Photo* shown = current();
    load(shown ? shown->rowid : -1);
    emit changed();
}

void AnimalPhotos::load(qint64 keepRowid) {
    m_list.clear();
    // Clearing the cached picture makes the next picture() call read it from the store again.
    m_pictureRow = -1;
    m_picture.clear();
    if (!m_id.isEmpty()) {
        try {
            m_list = m_store.list(m_id);
        } catch (const std::exception& e) {
            fail(e);
        }
    }
    // On a failed read the list stays empty and the index is -1. Otherwise a row equal to
    // keepRowid wins, e.g. keepRowid 42 at position 3 gives index 3; when 42 is gone the first
    // photo is shown.
    m_index = m_list.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_list.size(); ++i)
        if (m_list.at(i).rowid == keepRowid)
            m_index = i;
}

const Photo* AnimalPhotos::current() const {
    if (editing())
        return &m_edit;
    return m_index >= 0 ? &m_list.at(m_index) : nullptr;
}

QByteArray AnimalPhotos::picture() {
    if (editing())
        return m_edit.picture;
    const Photo* shown = current();
    if (!shown || !shown->hasPicture)
        return {};
    // Only one picture is cached, keyed by rowid, so asking again for the same photo does not read
    // the store.
    if (m_pictureRow != shown->rowid) {
        try {
            m_picture = m_store.picture(shown->rowid);
        } catch (const std::exception& e) {
            m_picture.clear();
            fail(e);
        }
        // The row is recorded even after a failed read, so the error is shown once and the picture
        // stays empty until load clears the cache.
        m_pictureRow = shown->rowid;
    }
    return m_picture;
}

bool AnimalPhotos::moveTo(int index) {
    if (m_list.isEmpty())
        return true;
    // Out-of-range requests are clamped: next on the last of 5 photos asks for 5, stays at 4 and
    // sends no signal.
    index = std::clamp(index, 0, int(m_list.size()) - 1);
    if (index != m_index) {
        m_index = index;
        emit changed();
    }
    return true;
}

// A pending edit that cannot be stored makes the move return false and stay put; a new photo
// without a picture is refused, not dropped, so save shows why.
bool AnimalPhotos::first() { return postPending(EmptyNew::Refuse) && moveTo(0); }
bool AnimalPhotos::last() { return postPending(EmptyNew::Refuse) && moveTo(count() - 1); }
bool AnimalPhotos::next() { return postPending(EmptyNew::Refuse) && moveTo(m_index + 1); }
bool AnimalPhotos::prior() { return postPending(EmptyNew::Refuse) && moveTo(m_index - 1); }

void AnimalPhotos::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

void AnimalPhotos::startNew() {
    // A photo cannot be added without an animal or on top of another edit.
    if (m_id.isEmpty() || editing())
        return;
    m_edit = Photo{};
    m_edit.id = m_id;
    setState(State::Insert);
    emit changed();
}

// Signals are left to the caller, which sends them once the field is written, so no view ever
// sees the edit without it.
bool AnimalPhotos::beginEdit() {
    if (editing())
        return false;
    m_edit = Photo{};
    if (const Photo* shown = current()) {
        m_edit = *shown;
        // current() and picture() run before m_state changes, so they still return the stored
        // photo and its picture, not the empty edit.
        m_edit.picture = picture();
        m_state = State::Edit;
    } else {
        // With no photo shown, the first field written begins a new photo for the animal.
        m_edit.id = m_id;
        m_state = State::Insert;
    }
    return true;
}

void AnimalPhotos::edited(bool began) {
    if (began)
        emit stateChanged();
    emit changed();
}

void AnimalPhotos::setPicture(const QByteArray& picture) {
    if (m_id.isEmpty())
        return;
    const bool began = beginEdit();
    m_edit.picture = picture;
    // An empty picture marks the edit as having none.
    m_edit.hasPicture = !picture.isEmpty();
    edited(began);
}

void AnimalPhotos::setDateTaken(const QDate& date) {
    if (m_id.isEmpty())
        return;
    const bool began = beginEdit();
    m_edit.dateTaken = date;
    edited(began);
}

void AnimalPhotos::setDateText(const QString& text) {
    const store::TableDef& layout = m_db.layout(QStringLiteral("Photos.db"));
    const store::FieldDef* field = layout.field(QStringLiteral("DateTaken"));
    // The DateTaken field's rules read the text in the data folder's date format; the value is
    // then read back as an ISO date.
    const QVariant stored = store::FieldValue::fromText(layout.fileName, *field, text.trimmed(), m_db.dateTextFormat());
    setDateTaken(QDate::fromString(stored.toString(), Qt::ISODate));
}

void AnimalPhotos::setComments(const QString& comments) {
    // Writing the shown photo's own comment again does not begin an edit.
    if (m_id.isEmpty() || (!editing() && current() && current()->comments == comments))
        return;
    const bool began = beginEdit();
    m_edit.comments = comments;
    edited(began);
}

bool AnimalPhotos::save() {
    if (!editing())
        return true;
    // The edit stays open; a photo is never stored without a picture.
    if (m_edit.picture.isEmpty()) {
        m_prompter.message(noPictureMessage());
        return false;
    }
    try {
        m_store.store(m_edit, m_clock());
    } catch (const std::exception& e) {
        return fail(e);
    }
    // Taken before the edit is cleared so load can stay on this photo.
    const qint64 rowid = m_edit.rowid;
    m_edit = Photo{};
    // The state is set directly and both signals follow load, so views see the new state and list
    // together.
    m_state = State::Browse;
    load(rowid);
    emit stateChanged();
    emit changed();
    return true;
}

void AnimalPhotos::cancel() {
    if (!editing())
        return;
    m_edit = Photo{};
    setState(State::Browse);
    emit changed();
}

QString AnimalPhotos::deleteQuestion(const QString& id, int number, int count) {
    const QString which = number < 1 ? QStringLiteral("The new photo of %1.").arg(id)
                                     : QStringLiteral("Photo %1 of %2 of %3.").arg(number).arg(count).arg(id);
    return deleteQuestion() + QStringLiteral("\n\n") + which;
}

bool AnimalPhotos::remove() {
    if (!editing() && !current())
        return false;
    // 0 tells deleteQuestion to name the new photo; otherwise the 1-based position, e.g. index 1
    // of 5 gives "Photo 2 of 5".
    const int number = m_state == State::Insert ? 0 : m_index + 1;
    if (!m_prompter.confirm(deleteQuestion(m_id, number, count()), app::Prompter::Default::No))
        return false;
    if (m_state == State::Insert) {
        // A new photo was never stored, so deleting it only drops the edit.
        cancel();
        return true;
    }
    const qint64 rowid = current()->rowid;
    // Kept because load(-1) moves to the first photo; deleting index 4 of 5 leaves 4 photos and
    // shows index 3.
    const int at = m_index;
    try {
        m_store.remove(m_id, rowid);
    } catch (const std::exception& e) {
        return fail(e);
    }
    m_edit = Photo{};
    m_state = State::Browse;
    load(-1);
    // The photo that followed takes the deleted one's place.
    m_index = m_list.isEmpty() ? -1 : std::min(at, int(m_list.size()) - 1);
    emit stateChanged();
    emit changed();
    return true;
}

bool AnimalPhotos::postPending(EmptyNew emptyNew) {
    if (!editing())
        return true;
    // Only Drop discards an edit without a picture quietly; with Refuse, save shows the message
    // and returns false.
    if (m_edit.picture.isEmpty() && emptyNew == EmptyNew::Drop) {
        cancel();
        return true;
    }
    return save();
}

void AnimalPhotos::mark(PhotoStore::Mark which, const QString& done) {
    if (editing() || !current())
        return;
    const qint64 rowid = current()->rowid;
    try {
        m_store.mark(which, m_id, rowid);
    } catch (const std::exception& e) {
        fail(e);
        return;
    }
    // Reloading on the same row shows the new marks before the keeper is told.
    load(rowid);
    emit changed();
    m_prompter.message(done);
}

void AnimalPhotos::markCardPhoto() { mark(PhotoStore::Mark::CardPhoto, cardPhotoMessage()); }
void AnimalPhotos::markCofoPhoto() { mark(PhotoStore::Mark::Cofo, cofoPhotoMessage()); }

void AnimalPhotos::setAsFirst() {
    if (editing() || !current())
        return;
    const qint64 rowid = current()->rowid;
    PhotoStore::FirstResult result;
    try {
        // setFirst can report a stamp conflict without throwing; the list is reloaded either way
        // and the message says which.
        result = m_store.setFirst(m_id, rowid);
    } catch (const std::exception& e) {
        fail(e);
        return;
    }
    load(rowid);
    emit changed();
    m_prompter.message(result == PhotoStore::FirstResult::StampConflict ? stampConflictMessage()
                                                                         : firstPicMessage());
}

} // namespace tovan::photos
