/*
 * Implements the activity command's two subcommands, chosen by activityCommand from the first
 * argument. For add, the option and value pairs go into a map, are checked first on their own,
 * then against the kind as the kinds list spells it. They then fill an ActivityRecord, which
 * ActivityStore stores inside one transaction before the stored rows are read back and printed.
 * For list, each activity row of one animal is printed as a tab-separated line. Refusals made
 * before the session opens come from CliContext::refuse; those made after it come from refuseAdd,
 * which adds that nothing was stored.
 */
#include "CliContext.h"

#include "activity/ActivityKindsList.h"
#include "activity/ActivityStore.h"
#include "activity/KindRules.h"
#include "breeding/ClutchRecords.h"
#include "feeding/FeedingCost.h"
#include "store/Database.h"
#include "store/FieldValue.h"
#include "store/Table.h"
#include "store/Transaction.h"

#include <QMap>

namespace tovan::cli {

namespace {

using activity::ActivityKindsList;
using activity::ActivityRecord;
using activity::ActivityStore;
namespace KindRules = activity::KindRules;

// Appended to each refusal of the argument parsing, so the keeper sees every option in one place.
const QString addUsage = QStringLiteral(
    "usage: activity add --id ID --kind K [--date YYYY-MM-DD] [--food ITEM --qty N --state L|PK|FT] "
    "[--weight G --length CM] [--male ID] [--good N --bad N --questionable N] [--notes T]");

// Every option add accepts. Each one takes a value, so the arguments are always read in pairs.
const QStringList addOptions{
    QStringLiteral("--id"),     QStringLiteral("--kind"),   QStringLiteral("--date"),
    QStringLiteral("--food"),   QStringLiteral("--qty"),    QStringLiteral("--state"),
    QStringLiteral("--weight"), QStringLiteral("--length"), QStringLiteral("--male"),
    QStringLiteral("--good"),   QStringLiteral("--bad"),    QStringLiteral("--questionable"),
    QStringLiteral("--notes")};

// The options a kind uses besides --id, --kind, --date and --notes, as the window enables them.
QStringList optionsOf(const QString& kind) {
    // The first matching test wins. A kind that matches none takes only the four common options,
    // so, for example, --weight on such a kind is refused.
    if (KindRules::isFoodKind(kind))
        return {QStringLiteral("--food"), QStringLiteral("--qty"), QStringLiteral("--state"),
                QStringLiteral("--weight")};
    if (kind == QLatin1String("Measurements"))
        return {QStringLiteral("--weight"), QStringLiteral("--length")};
    if (kind == QLatin1String("Follicles"))
        return {QStringLiteral("--male"), QStringLiteral("--length")};
    if (KindRules::isPairingKind(kind))
        return {QStringLiteral("--male")};
    if (KindRules::isClutchKind(kind))
        return {QStringLiteral("--male"), QStringLiteral("--good"), QStringLiteral("--bad"),
                QStringLiteral("--questionable")};
    return {};
}

// Trims, then parses a signed int. " 7 " gives 7 and "-3" gives -3, while "7.5", "" or a number
// beyond int's range gives nothing. Callers check the sign themselves where it matters.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Prints the table's current row, skipping empty fields. Line breaks are made \n and each further
// line is indented four spaces, so "a\r\nb" under Notes prints as "  Notes: a" then "    b".
void printRecord(CliContext& c, store::Table& table, const QString& title) {
    c.out << title << Qt::endl;
    for (int i = 0; i < table.fieldCount(); ++i) {
        QString text = table.asText(i);
        if (text.isEmpty())
            continue;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\n'), QLatin1String("\n    "));
        c.out << QStringLiteral("  %1: %2").arg(table.layout().fields.at(i).name, text) << Qt::endl;
    }
}

// Always returns exit code 1 after telling the keeper that nothing was stored.
int refuseAdd(CliContext& c, const QString& why) {
    c.err << why << Qt::endl << QStringLiteral("Nothing was stored.") << Qt::endl;
    return 1;
}

int addActivity(CliContext& c, const QStringList& args) {
    QMap<QString, QString> given;
    // A value is taken as it stands, even one starting with "--", so "--notes --kind" stores
    // "--kind" as the notes.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (!addOptions.contains(a))
            return c.refuse(QStringLiteral("Unknown option of activity add: %1\n%2").arg(a, addUsage));
        if (i + 1 >= args.size())
            return c.refuse(QStringLiteral("%1 needs a value.\n%2").arg(a, addUsage));
        // A repeated option is refused rather than letting the last one win.
        if (given.contains(a))
            return c.refuse(QStringLiteral("%1 is given more than once.").arg(a));
        given.insert(a, args.at(++i));
    }
    const QString id = given.value(QStringLiteral("--id"));
    const QString typedKind = given.value(QStringLiteral("--kind"));
    // Catches both a missing --id and an --id given as an empty string.
    if (id.isEmpty())
        return c.refuse(QStringLiteral("--id names the animal.\n%1").arg(addUsage));
    if (typedKind.isEmpty())
        return c.refuse(ActivityStore::emptyKindMessage() + QLatin1Char('\n') + addUsage);
    // The session opens only after the checks that need no data have passed.
    auto s = c.openSession();
    // The kind as the list spells it decides which options it takes and what it draws.
    const std::optional<QString> listedKind =
        ActivityKindsList::listed(ActivityKindsList::current(s->files()), typedKind);
    if (!listedKind)
        return refuseAdd(c, ActivityKindsList::notListedMessage(typedKind));
    const QString kind = *listedKind;
    const QStringList uses = optionsOf(kind);
    // Checks every given option against the four common ones and the kind's own. For example,
    // --food with Measurements is refused with "(they take --weight, --length)".
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        static const QStringList always{QStringLiteral("--id"), QStringLiteral("--kind"),
                                        QStringLiteral("--date"), QStringLiteral("--notes")};
        if (!always.contains(it.key()) && !uses.contains(it.key()))
            return c.refuse(
                QStringLiteral("%1 is not used by \"%2\" records%3.")
                    .arg(it.key(), kind,
                         uses.isEmpty()
                             ? QString()
                             : QStringLiteral(" (they take %1)").arg(uses.join(QLatin1String(", ")))));
    }

    ActivityRecord r;
    r.id = id;
    r.activity = kind;
    r.notes = given.value(QStringLiteral("--notes"));
    r.totalAssociatedCost = 0.0; // a new record starts without a cost
    // When --qty is absent, foodQty stays empty so that the food defaults below can fill it.
    if (given.contains(QStringLiteral("--qty"))) {
        r.foodQty = wholeNumber(given.value(QStringLiteral("--qty")));
        if (!r.foodQty)
            return c.refuse(ActivityStore::badQuantityMessage());
    }
    if (given.contains(QStringLiteral("--state"))) {
        r.foodState = given.value(QStringLiteral("--state"));
        // The comparison is case sensitive, so "pk" is refused.
        if (r.foodState != QLatin1String("L") && r.foodState != QLatin1String("PK") &&
            r.foodState != QLatin1String("FT"))
            return c.refuse(QStringLiteral("--state takes L (live), PK (pre-killed) or FT (frozen/thawed)."));
    }
    // Empty when --food is absent. A food kind then takes its food from the last feeding below.
    r.foodType = given.value(QStringLiteral("--food"));
    for (const auto& [option, target] : {std::pair{QStringLiteral("--weight"), &r.weight},
                                         std::pair{QStringLiteral("--length"), &r.length}}) {
        if (!given.contains(option))
            continue;
        bool ok = false;
        const double v = given.value(option).trimmed().toDouble(&ok);
        if (!ok)
            return c.refuse(QStringLiteral("%1: '%2' is not a number.").arg(option, given.value(option)));
        *target = v;
    }
    // The parsed count is stored straight into the record's optional member and then checked. "0"
    // passes, while "-1" and "two" are refused.
    for (const auto& [option, target] :
         {std::pair{QStringLiteral("--good"), &r.numEggsGood},
          std::pair{QStringLiteral("--bad"), &r.numEggsBad},
          std::pair{QStringLiteral("--questionable"), &r.numEggsQuestionable}}) {
        if (!given.contains(option))
            continue;
        *target = wholeNumber(given.value(option));
        if (!*target || **target < 0)
            return c.refuse(QStringLiteral("%1: '%2' is not a count (a whole number, 0 or more).")
                                .arg(option, given.value(option)));
    }

    store::Database& db = s->db();
    // A date that cannot be parsed is refused, and the message names the database's own date
    // format. Without --date the record takes today's date.
    if (given.contains(QStringLiteral("--date"))) {
        r.date = store::FieldValue::parseDate(given.value(QStringLiteral("--date")), db.dateTextFormat());
        if (!r.date.isValid())
            return c.refuse(QStringLiteral("--date: '%1' is not a date; write yyyy-mm-dd or %2.")
                                .arg(given.value(QStringLiteral("--date")), db.dateTextFormat().toLower()));
    } else {
        r.date = QDate::currentDate();
    }

    // Reads the animal's Sex. No row means that no animal has this ID. The sex feeds the
    // female-only check for the kind.
    const QList<QVariantList> animal =
        db.rows(QStringLiteral("SELECT Sex FROM master WHERE Id = ? LIMIT 1"), {id});
    if (animal.isEmpty())
        return refuseAdd(c, ActivityStore::noAnimalMessage(id));
    if (const auto refusal = KindRules::femaleOnlyRefusal(kind, animal.first().at(0).toString()))
        return refuseAdd(c, *refusal);
    // The male must exist, have Sex 'M', and have Inactive null or 0, since coalesce treats a null
    // as active. His Morph is kept in user2.
    if (given.contains(QStringLiteral("--male"))) {
        // The window offers the active males only.
        const QString male = given.value(QStringLiteral("--male"));
        const QList<QVariantList> m =
            db.rows(QStringLiteral(
                        "SELECT Morph FROM master WHERE Id = ? AND Sex = 'M' AND coalesce(Inactive, 0) = 0"),
                    {male});
        // An --male given as an empty string is refused as well, without relying on the query.
        if (male.isEmpty() || m.isEmpty())
            return refuseAdd(c, QStringLiteral("No active male has the ID %1.").arg(male));
        r.pairedWith = male;
        r.user2 = m.first().at(0).toString();
    }

    ActivityStore activities(db);
    // Example: the last Feed had food "mouse", state PK and quantity 2. A new feeding given only
    // --qty 3 gets mouse, PK, 3. With no earlier feeding and nothing given, the food stays empty,
    // the state is L and the quantity is 1.
    if (KindRules::isFoodKind(kind)) {
        // As the window fills a new feeding: from the animal's last one, else state L and one item.
        const std::optional<ActivityRecord> last = activities.lastOfKind(id, QStringLiteral("Feed"));
        if (r.foodType.isEmpty() && last)
            r.foodType = last->foodType;
        if (r.foodState.isEmpty())
            r.foodState = last && !last->foodState.isEmpty() ? last->foodState : QStringLiteral("L");
        if (!r.foodQty)
            r.foodQty = last && last->foodQty ? *last->foodQty : 1;
    }

    // One command: the clutch number, clutch record, stock and record, or none of them.
    store::Transaction tx(db);
    // A clutch kind gets its clutch ID composed from the female and the record's date. A non-empty
    // refusal stops here, before anything is stored.
    if (KindRules::isClutchKind(kind)) {
        const auto composed = breeding::ClutchRecords(db).composeClutchId(id, r.date, true);
        if (!composed.refusal.isEmpty())
            return refuseAdd(c, composed.refusal);
        r.clutchId = composed.clutchId;
    }
    // The kinds list is read again for storing. Whether feeder tracking is on comes from hh.ini,
    // and the cost is taken from stock.
    ActivityStore::NewActivity how;
    how.kinds = ActivityKindsList::current(s->files());
    how.feederTracking = feeding::FeedingCost::trackingOn(s->hhIni());
    how.costFromStock = true;
    const ActivityStore::Stored stored = activities.storeNew(r, how);
    // A refusal from storeNew returns before commit.
    if (!stored.stored)
        return refuseAdd(c, stored.refusal);
    // Reached only when every step succeeded. The output below is printed after the data is
    // committed.
    tx.commit();

    // Prints the messages from storeNew, then reads the stored row back by Id and Stamp. If that
    // row is not found, nothing more is printed for it.
    for (const QString& m : stored.messages)
        c.out << m << Qt::endl;
    store::Table table(db, QStringLiteral("Activity.db"));
    if (table.locate(QStringLiteral("Id;Stamp"), {stored.record.id, stored.record.stamp}))
        printRecord(c, table, QStringLiteral("Stored %1 for %2:").arg(kind, id));
    // Set only when storing the record produced a clutch record, which is then printed by female
    // and clutch ID.
    if (stored.clutch) {
        store::Table clutch(db, QStringLiteral("Clutch.DB"));
        if (clutch.locate(QStringLiteral("FemaleID;ClutchID"),
                          {stored.clutch->femaleId, stored.clutch->clutchId}))
            printRecord(c, clutch, QStringLiteral("Clutch record %1:").arg(stored.clutch->clutchId));
    }
    return 0;
}

// Takes exactly one non-empty ID, and an unknown animal is refused. Every row in the table's Id
// range prints the twelve columns in a fixed order.
int listActivities(CliContext& c, const QStringList& args) {
    if (args.size() != 1 || args.first().isEmpty())
        return c.refuse(QStringLiteral("usage: activity list ID"));
    const QString id = args.first();
    auto s = c.openSession();
    store::Database& db = s->db();
    if (db.scalar(QStringLiteral("SELECT 1 FROM master WHERE Id = ? LIMIT 1"), {id}).isNull())
        return c.refuse(ActivityStore::noAnimalMessage(id));
    store::Table table(db, QStringLiteral("Activity.db"));
    table.setRange({QStringLiteral("Id")}, {id});
    static const QStringList columns{
        QStringLiteral("Date"),      QStringLiteral("Activity"), QStringLiteral("FoodType"),
        QStringLiteral("FoodState"), QStringLiteral("FoodQty"),  QStringLiteral("TotalAssociatedCost"),
        QStringLiteral("Weight"),    QStringLiteral("Length"),   QStringLiteral("PairedWith"),
        QStringLiteral("ClutchID"),  QStringLiteral("Stamp"),    QStringLiteral("Notes")};
    // A column missing from the table has position -1 and prints as an empty cell, so the later
    // columns keep their place.
    QList<int> positions;
    for (const QString& f : columns)
        positions << table.fieldIndex(f);
    for (table.first(); !table.eof(); table.next()) {
        QStringList cells;
        for (int p : positions) {
            QString text = p < 0 ? QString() : table.asText(p);
            // Line breaks and tabs become spaces, so each activity stays on one line and its cells
            // stay in their columns.
            text.replace(QLatin1String("\r\n"), QLatin1String(" "))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
            cells << text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        }
        c.out << cells.join(QLatin1Char('\t')) << '\n';
    }
    // '\n' does not flush the stream the way Qt::endl does, so the output is flushed once here.
    c.out.flush();
    return 0;
}

} // namespace

// activity add|list: storing a record as the Record Activity window's OK does, and an animal's log.
int activityCommand(CliContext& c) {
    // value(0) gives an empty string when there are no arguments, which falls through to the
    // refusal.
    const QString sub = c.args.value(0);
    const QStringList rest = c.args.mid(1);
    if (sub == QLatin1String("add"))
        return addActivity(c, rest);
    if (sub == QLatin1String("list"))
        return listActivities(c, rest);
    return c.refuse(QStringLiteral("activity takes add or list."));
}

} // namespace tovan::cli
