#pragma once

#include "ActivityStore.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app

namespace tovan::activity {

// What the bulk activity window decides, without widgets: the kinds it offers, the animals it
// lists, the cost per animal, and OK storing one record of the same kind for every checked animal.
//
// Female-only kinds that stay on offer ("Follicles", "Separate", "Post Ovulation Shed") follow
// the same rule as a single record: when any checked animal may not have the kind, OK refuses the
// whole command and names those animals, so the keeper unchecks them and loses nothing typed.
class BulkActivity {
public:
    struct Animal {
        QString id;
        QString name;
    };
    // The boxes' texts, as the keeper sees them.
    struct Form {
        QDate date;
        QString kind;
        QString notes;
        QString cost = QStringLiteral("0"); // per animal
        QString foodType;
        QString foodState;
        QString quantity = QStringLiteral("0"); // per animal
    };
    struct Result {
        bool stored = false; // the command ran (possibly for no animal); the window closes
        int count = 0;       // records stored
    };

    // The kinds the window never offers: clutches, pairing and cycling, and regurges.
    static const QStringList& excludedKinds();
    static QStringList offeredKinds(const QStringList& kindsList);
    // Every animal that is not inactive, in ascending order of Id.
    static QList<Animal> animals(store::Database& db);

    static QString badCostMessage();
    static QString femaleOnlyMessage(const QString& kind, const QStringList& ids);

    // Without a clock the store reads the system clock.
    BulkActivity(app::Session& session, app::Prompter& prompter, ActivityStore::Clock clock = {});

    // The window shown: every box reset, dated with the default activity date, no kind.
    void open(const QDate& defaultDate);

    const Form& form() const { return m_form; }
    Form& form() { return m_form; } // free texts (notes, cost, date) are typed straight in
    // The food boxes and the quantity are for "Feed" only (the one food kind on offer).
    bool feeding() const { return m_form.kind == QLatin1String("Feed"); }

    // The kind chosen. For "Feed" the food boxes start from the last feeding of `shownAnimal`
    // (the animal on the main window; state "L" without one) and the cost is quoted.
    void setKind(const QString& kind, const QString& shownAnimal);
    void setFoodType(const QString& name);
    void setQuantity(const QString& text);

    // OK: one record per checked animal, in the order given, all in one transaction with each
    // record's own stock draw. A refusal is shown and stores nothing; so does an engine error,
    // which is rethrown. Nothing is refused for an empty selection: the window just closes.
    Result store(const QStringList& checkedIds);

private:
    void computeCost();

    app::Session& m_session;
    app::Prompter& m_prompter;
    ActivityStore::Clock m_clock;
    Form m_form;
};

} // namespace tovan::activity
