#pragma once

#include "ActivityRecord.h"
#include "EntryFlags.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::activity {

// Everything the Record Activity window decides, without widgets: the boxes' texts, which
// controls are on, and the commands OK, Post Edit, Delete Record and Cancel. The window shows
// form() and view() after every call and hands typed text back through the setters.
class ActivityEntry {
public:
    enum class Mode { Closed, New, Edit };
    // What a command did to the window: keep it open, close it, or close it after the stored
    // records changed (the activity list reads them again).
    enum class Outcome { Stay, Closed, Changed };
    // The boxes the number keys type into.
    enum class Box { None, Weight, Length, Follicle, Total, Good, Bad, Questionable };
    enum class Focus { None, Ok, Good, Total };

    static inline const QString NoMale = QStringLiteral("NONE SELECTED");
    static QStringList foodStates(); // L, PK, FT
    static QString noFieldMessage();      // "Available field not selected."
    static QString noWeightLengthMessage(); // "Weight or Length not selected."
    static QString editQuestion();
    static QString scanNotFoundMessage(const QString& code);
    static QString notInMaleListMessage(const QString& id);

    // The boxes' texts, as the keeper sees them.
    struct Form {
        QString id;
        QDate date;
        QString kind;
        QString notes;
        QString cost;
        QString foodType, foodState, foodQty;
        bool foodRefused = false, overNight = false, forceFeed = false, regurge = false, scented = false;
        QString weight;
        QString length; // "Length (cm)" or, for Follicles, "Follicle Size:"
        QString pounds, oz, feet, inches;
        QString chosenMale = NoMale;
        QString maleMorph;
        bool sameSpeciesOnly = false;
        QString eggsLaid, good, bad, questionable;
        QString clutchId;
        QString scanText;
    };
    // Which controls are enabled or shown.
    struct View {
        bool idEditable = false, dateEnabled = false, kindEnabled = false, clutchIdEnabled = false;
        bool okEnabled = false, postEditEnabled = false, deleteEnabled = false;
        bool foodEnabled = false;
        bool measurementsEnabled = false;
        QString measurementsCaption = QStringLiteral("Measurements");
        QString weightLabel = QStringLiteral("Weight (grams)");
        bool lengthShown = true; // the length label and box, "Feet" and "Inches"
        bool maleListOpen = false;
        bool breedingShown = false;  // male list labels, chosen male, male morph box
        bool sameSpeciesShown = false;
        bool follicleShown = false;
        bool countsShown = false;    // the four counts and "Clutch ID"
        bool numberKeysShown = false;
    };
    struct Male {
        QString id, name, commonName, morph;
    };

    ActivityEntry(app::Session& session, EntryFlags& flags, app::Prompter& prompter);

    Mode mode() const { return m_mode; }
    const Form& form() const { return m_form; }
    Form& form() { return m_form; } // free texts (notes, cost, weight ...) are typed straight in
    const View& view() const { return m_view; }
    const QList<Male>& males() const { return m_males; }
    // The focus a command asks for once; reading it clears it.
    Focus takeFocus();
    // The clutch record the last OK created (female, clutch ID), if any.
    std::optional<std::pair<QString, QString>> createdClutch() const { return m_createdClutch; }

    // New mode on the animal, dated with the default activity date.
    void openNew(const QString& animalId, const QDate& defaultDate);
    // Asks first; false when the keeper says No or the record is gone (nothing opened).
    bool openEdit(const QString& id, const QString& stamp, const QDate& defaultDate);

    void setDate(const QDate& date);
    // Sets the window up for the kind. May close the window (a female-only refusal) or store the
    // record at once (a pending scanned food item).
    Outcome setKind(const QString& kind);
    void setFoodType(const QString& name);
    void setFoodState(const QString& state) { m_form.foodState = state; }
    void setQuantity(const QString& text);
    void quantityStep(int delta);
    void follicleStep(int delta);
    void setCount(Box box, const QString& text);
    void setSameSpeciesOnly(bool on);
    void chooseMale(const QString& id);
    void chooseMorph(const QString& morph);
    QStringList morphChoices();
    // Composes the clutch ID again (the "Clutch ID" box entered).
    void recomposeClutchId();

    void numberKey(int digit, Box focused);
    void backspace(Box focused);
    // English units into grams and centimetres; false (a message shown) when a box is no number.
    bool convert();

    // scanFocused / scanShown: the state of the scan entry box.
    Outcome ok(bool scanFocused = false, bool scanShown = false);
    Outcome postEdit();
    Outcome deleteRecord();
    Outcome cancel();
    // Every change of the scan entry box's text.
    Outcome scanTextChanged(const QString& text);

private:
    void resetOnShow(const QDate& defaultDate);
    void loadMales();
    void computeCost();
    void composeClutchId(bool initialiseCounter);
    void sumCounts();
    QString animalField(const QString& field);
    // The record as the boxes fill it; nothing (a message shown) when a number box holds no number.
    std::optional<ActivityRecord> collect(bool newRecord);
    void close();

    app::Session& m_session;
    EntryFlags& m_flags;
    app::Prompter& m_prompter;
    Mode m_mode = Mode::Closed;
    Form m_form;
    View m_view;
    ActivityRecord m_original; // the stored record in edit mode
    QList<Male> m_males;
    Focus m_focus = Focus::None;
    std::optional<std::pair<QString, QString>> m_createdClutch;
};

} // namespace tovan::activity
