#pragma once

#include "ids/AnimalIdRules.h"
#include "store/Table.h"

#include <QObject>
#include <QStringList>
#include <optional>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::records {

// The animal shown on the main window: its Master.db row (under the collection filter) with the
// Master2.db row of the same ID, and the commands that create, edit, save and cancel it.
class AnimalRecord : public QObject {
    Q_OBJECT

public:
    enum class SaveResult { Saved, SavedAskRack, Failed };

    AnimalRecord(app::Session& session, app::Prompter& prompter, QObject* parent = nullptr);
    ~AnimalRecord() override;

    store::Table& master() { return m_master; }
    store::Table& master2() { return m_master2; }

    // Moving within the collection filter; each posts pending edits first.
    void first();
    void last();
    void next();
    void prior();
    bool locate(const QString& id);
    void refresh();
    // Re-applies the session's collection filter (after a View menu click).
    void applyCollectionFilter();
    int count() { return m_master.recordCount(); }
    bool isEmpty() { return m_master.isEmpty(); }
    bool atFirst();
    bool atLast();

    QString id();
    // A field of either half by name ("Name", "SoldPrice"), as text.
    QString text(const QString& field);
    // Writes a field of either half; needs edit or insert (Edit is run when browsing).
    void setText(const QString& field, const QString& text);
    bool isMasterField(const QString& field) const;

    bool editing() const { return m_master.state() != store::Table::State::Browse; }
    bool secondHalfEditing() const { return m_master2.state() != store::Table::State::Browse; }
    bool inserting() const { return m_master.state() == store::Table::State::Insert; }
    bool idFieldEnabled() const { return m_idEnabled; }
    bool scanCodePending() const { return m_scanCodePending; }

    // Commands. Engine errors are shown through the prompter and end the command.
    void startNew();
    void edit();
    // The ID field lost focus while a new record waits for its typed ID.
    void leaveIdField(const QString& typedId);
    SaveResult save();
    void cancel();
    // Shut-down: posts both halves as they are, without the save derivations.
    void postAsIs();

    // The current animal's scan code ("" when it has none).
    QString scanCode();
    // The current animal's clutches for the history grid (every Clutch.DB field, in field order),
    // or nothing when the animal's sex keeps the grid as it was.
    std::optional<QList<QVariantList>> clutchHistory();

signals:
    void currentChanged();
    void stateChanged();

private:
    template <typename Move> void move(Move m);
    void followDetail();
    void beginEdit();
    // false when a new animal's ID was refused (its message shown)
    bool postPending();
    void postBoth();
    void allocateScanCode();
    // The one way a new animal is stored, whatever asked for it: the ID rules, the scan code when
    // one is pending, FeedingInterval 0 when empty, both halves in one transaction. Returns false
    // when the ID was refused; then the record waits for a corrected ID or, for a quote or a
    // taken ID, is dropped. keepEditing: both halves go back into edit afterwards.
    bool storeNew(bool keepEditing);
    bool refuseId(const ids::AnimalIdRules::Verdict& verdict);
    bool autoAssignId();
    void recover(const std::exception& e);

    app::Session& m_session;
    app::Prompter& m_prompter;
    store::Table m_master;
    store::Table m_master2;
    bool m_idEnabled = false;
    bool m_scanCodePending = false;
    bool m_duplicateRejected = false;
};

} // namespace tovan::records
