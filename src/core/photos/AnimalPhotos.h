#pragma once

#include "Photo.h"
#include "PhotoStore.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>

namespace tovan::app {
class Prompter;
}

namespace tovan::photos {

// The photos of the main window's animal and the one shown: what the General tab, the Photos tab
// and the Photos window all show and move through. It also holds the Photos window's edit of one
// photo, with the New, Save and Delete rules. Engine errors are shown through the prompter.
class AnimalPhotos : public QObject {
    Q_OBJECT

public:
    enum class State { Browse, Edit, Insert };
    // What becomes of a new photo without a picture when edits must be stored before another step.
    enum class EmptyNew { Refuse, Drop };

    static QString noPictureMessage() { return QStringLiteral("You did not insert a photo"); }
    static QString deleteQuestion() { return QStringLiteral("Are you sure you want to delete this photo?"); }
    // As asked: names the photo ("Photo 2 of 5 of T-1."; a new one: "The new photo of T-1.").
    static QString deleteQuestion(const QString& id, int number, int count);
    static QString cardPhotoMessage() { return QStringLiteral("Photo has been set for Cage Card printing."); }
    static QString cofoPhotoMessage() { return QStringLiteral("Photo has been set for C of O printing."); }
    static QString firstPicMessage() {
        return QStringLiteral("Photo has been set to display on General tab by default.");
    }
    static QString stampConflictMessage() { return QStringLiteral("error setting picture due to stamp conflict."); }

    AnimalPhotos(store::Database& db, app::Prompter& prompter, QObject* parent = nullptr);

    // The clock that stamps stored photos (tests set a fixed one).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // Follows the main window's animal ("" when there is none, or a new one has no ID yet) and
    // shows its first photo. Edits of the previous animal's photo are stored first; a new photo
    // without a picture is dropped.
    void showAnimal(const QString& id);
    QString animalId() const { return m_id; }
    // Reads the animal's photos again, staying on the shown one when it is still there.
    void reread();

    int count() const { return int(m_list.size()); }
    int index() const { return m_index; } // -1 when there is none
    bool atFirst() const { return m_index <= 0; }
    bool atLast() const { return m_index >= count() - 1; }
    // The photo shown: the edit while editing, nullptr when there is none.
    const Photo* current() const;
    // The shown photo's picture (read once per photo).
    QByteArray picture();
    QList<Photo> photos() const { return m_list; }

    // Moving; each stores a pending edit first and stays when it cannot.
    bool first();
    bool prior();
    bool next();
    bool last();

    State state() const { return m_state; }
    bool editing() const { return m_state != State::Browse; }
    bool canAdd() const { return !m_id.isEmpty() && !editing(); }

    // The Photos window. Changing a field of a shown photo edits it; with no photo it starts a new one.
    void startNew();
    void setPicture(const QByteArray& picture);
    void setDateTaken(const QDate& date);
    // A date typed in the data folder's date format; throws store::StoreError for text that is no date.
    void setDateText(const QString& text);
    void setComments(const QString& comments);
    // Stores the edit, stamped now; refused without a picture.
    bool save();
    void cancel();
    // Asks, then deletes the shown photo (or drops the new one).
    bool remove();
    // Stores a pending edit before another step; true when nothing is left pending.
    bool postPending(EmptyNew emptyNew);

    // The Photos tab's commands on the shown photo.
    void markCardPhoto();
    void markCofoPhoto();
    void setAsFirst();

signals:
    // The list, the photo shown or a field of it changed.
    void changed();
    void stateChanged();

private:
    bool moveTo(int index);
    bool beginEdit();
    void edited(bool began);
    void load(qint64 keepRowid);
    void setState(State state);
    void mark(PhotoStore::Mark which, const QString& done);
    bool fail(const std::exception& e);

    store::Database& m_db;
    app::Prompter& m_prompter;
    PhotoStore m_store;
    std::function<QDateTime()> m_clock;
    QString m_id;
    QList<Photo> m_list;
    int m_index = -1;
    State m_state = State::Browse;
    Photo m_edit;
    qint64 m_pictureRow = -1;
    QByteArray m_picture;
};

} // namespace tovan::photos
