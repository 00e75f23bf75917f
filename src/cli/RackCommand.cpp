/*
 * Runs the rack subcommands of the command line. rackCommand strips --yes, checks the subcommand
 * and its argument count, opens one session and hands its database to a helper for each
 * subcommand. The option helpers take their options out of c.args before the helpers count what is
 * left, so positional checks see only the command word and its operands. Feeding marks tubs,
 * prepares and posts feedings, then resets the rack store's working data both on success and when
 * an error is thrown. Maintenance writes interval changes and a completed chore inside one
 * transaction, then prints the rack's schedule.
 */
#include "CliContext.h"

#include "CsvField.h"
#include "racks/RackFeedings.h"
#include "racks/RackMaintenance.h"
#include "racks/RackPlacement.h"
#include "racks/RackStore.h"
#include "racks/TubCell.h"
#include "store/Database.h"
#include "store/Transaction.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace tovan::cli {

namespace {

using racks::RackStore;

const QString usage = QStringLiteral(
    "usage: rack create RACKID --columns C --rows R | list | show RACKID | place RACKID TUB ANIMAL_ID |\n"
    "       remove ANIMAL_ID | clear RACKID --yes | delete RACKID --yes | build RACKID FILE |\n"
    "       feed RACKID --tubs all|1,2,5 [--date YYYY-MM-DD] [--food ITEM --state L|PK|FT --qty N] |\n"
    "       maint RACKID [--done water|spot|substrate] [--interval water|spot|substrate=DAYS]");

// Takes "--name VALUE" out of the arguments; nothing when absent, an empty value when it has none.
std::optional<QString> option(QStringList& args, const QString& name) {
    // Only the first occurrence is taken and a repeated option stays in args, which lets maint
    // call this in a loop to collect every --interval.
    const qsizetype at = args.indexOf(name);
    if (at < 0)
        return std::nullopt;
    const QString value = args.value(at + 1);
    // When the name is the last argument there is no value: value() gives an empty string and only
    // the name is removed. For example, a trailing --tubs yields an empty value that markTubs then
    // refuses.
    args.remove(at, at + 1 < args.size() ? 2 : 1);
    return value;
}

// Removes every copy of the flag, so --yes may appear anywhere and any number of times without
// counting as an operand.
bool flag(QStringList& args, const QString& name) {
    return args.removeAll(name) > 0;
}

// Whole numbers only. Empty text, as from an absent option, gives nothing, so a missing --columns
// fails the same check as a wrong one.
std::optional<int> number(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

int create(CliContext& c, store::Database& db) {
    const std::optional<int> columns = number(option(c.args, QStringLiteral("--columns")).value_or(QString()));
    const std::optional<int> rows = number(option(c.args, QStringLiteral("--rows")).value_or(QString()));
    // Once both options are taken out, args must be exactly create RACKID. A stray word or a value
    // that is not a number refuses before anything is written, and any refusal from
    // RackStore::create is printed as it stands.
    if (c.args.size() != 2 || !columns || !rows)
        return c.refuse(QStringLiteral("rack create needs the rack ID, --columns C and --rows R.\n%1").arg(usage));
    const RackStore::Created r = RackStore(db).create(c.args.at(1), *columns, *rows);
    if (!r.created)
        return c.refuse(r.refusal);
    // Prints the tub count and the scan code the store gave the new rack.
    c.out << QStringLiteral("Rack %1: %2 tubs, code %3").arg(r.rack.id).arg(r.rack.tubCount()).arg(r.rack.code)
          << Qt::endl;
    return 0;
}

int list(CliContext& c, store::Database& db) {
    RackStore racks(db);
    // CSV with one row per rack; only the ID goes through csvField, while the sizes and counts are
    // plain numbers.
    c.out << "Rackid,C,R,tubs,animals,code\n";
    for (const QString& id : racks.ids()) {
        // Dereferenced without a check because the ID comes from ids() just above, in the same
        // session.
        const racks::Rack r = *racks.rack(id);
        c.out << csvField(r.id) << ',' << r.columns << ',' << r.rows << ',' << r.tubCount() << ','
              << racks.animalIds(id).size() << ',' << r.code << '\n';
    }
    // The rows end in '\n' rather than Qt::endl, so the stream is flushed once at the end.
    c.out.flush();
    return 0;
}

int show(CliContext& c, store::Database& db) {
    RackStore racks(db);
    // A missing rack refuses with the store's own message instead of printing an empty table.
    if (!racks.rack(c.args.at(1)))
        return c.refuse(RackStore::noRackMessage(c.args.at(1)));
    // flagged has three values: True, False, or an empty field when the tub holds none. qty is
    // likewise empty when absent.
    c.out << "tub,animal ID,flagged,food type,state,qty\n";
    for (const racks::Tub& t : racks.tubs(c.args.at(1)))
        c.out << t.number << ',' << csvField(t.animalId) << ','
              << (t.flagged ? (*t.flagged ? "True" : "False") : "") << ',' << csvField(t.foodType) << ','
              << csvField(t.foodState) << ',' << (t.foodQty ? QString::number(*t.foodQty) : QString()) << '\n';
    c.out.flush();
    return 0;
}

// The tubs to feed: all occupied ones, or the listed numbers (each must hold an animal); nothing
// is marked unless all of them can be.
bool markTubs(CliContext& c, RackStore& racks, const QString& rackId, const QString& which) {
    // "all" leaves the choice to selectAll and cannot be refused here.
    if (which == QLatin1String("all")) {
        racks.selectAll(rackId);
        return true;
    }
    // Only comma-separated digits pass, so spaces, signs or a trailing comma are refused before
    // any lookup. For example, "1, 2" fails while "1,2,5" passes.
    static const QRegularExpression form(QStringLiteral("^\\d+(,\\d+)*$"));
    if (!form.match(which).hasMatch()) {
        c.refuse(QStringLiteral("--tubs takes all or tub numbers such as 1,2,5."));
        return false;
    }
    QList<int> numbers;
    // Every number is checked before any mark changes, so one bad tub leaves all marks as they
    // were.
    for (const QString& n : which.split(QLatin1Char(','))) {
        const std::optional<racks::Tub> t = racks.tub(rackId, n.toInt());
        if (!t) {
            c.refuse(QStringLiteral("Rack %1 has no tub %2.").arg(rackId, n));
            return false;
        }
        if (!t->occupied()) {
            c.refuse(QStringLiteral("Tub %1 of rack %2 holds no animal.").arg(n, rackId));
            return false;
        }
        // toggleMark flips a mark, so tubs already flagged true and numbers listed twice are
        // skipped. For example, "2,2" marks tub 2 once instead of marking and then unmarking it.
        if (t->flagged != true && !numbers.contains(t->number))
            numbers << t->number;
    }
    for (int n : numbers)
        racks.toggleMark(rackId, n);
    return true;
}

int feed(CliContext& c, app::Session& s) {
    store::Database& db = s.db();
    const QString rackId = c.args.at(1);
    // All options are removed first, so the size check below sees only feed RACKID.
    const std::optional<QString> tubs = option(c.args, QStringLiteral("--tubs"));
    const std::optional<QString> dateText = option(c.args, QStringLiteral("--date"));
    const std::optional<QString> food = option(c.args, QStringLiteral("--food"));
    const std::optional<QString> state = option(c.args, QStringLiteral("--state"));
    const std::optional<QString> qtyText = option(c.args, QStringLiteral("--qty"));
    if (!tubs || c.args.size() != 2)
        return c.refuse(QStringLiteral("rack feed needs the rack ID and --tubs.\n%1").arg(usage));
    // Without --date the feeding is dated today; an unparsable date refuses rather than falling
    // back to today.
    const QDate date = dateText ? QDate::fromString(*dateText, QStringLiteral("yyyy-MM-dd")) : QDate::currentDate();
    if (!date.isValid())
        return c.refuse(QStringLiteral("Not a date: %1 (write it as YYYY-MM-DD).").arg(dateText.value_or(QString())));
    // Giving any one of the three override options requires all three, and qty must be a whole
    // number of zero or more.
    const bool overriding = food || state || qtyText;
    const std::optional<int> qty = number(qtyText.value_or(QString()));
    if (overriding && (!food || !state || !qty || *qty < 0))
        return c.refuse(QStringLiteral("--food, --state and --qty go together; --qty is a whole number."));
    // The state is checked against the list RackFeedings keeps, not against the usage text.
    if (overriding && !racks::RackFeedings::foodStates().contains(*state))
        return c.refuse(racks::RackFeedings::badStateMessage(*state));
    RackStore racks(db);
    if (!racks.rack(rackId))
        return c.refuse(RackStore::noRackMessage(rackId));

    racks::RackFeedings feedings(s);
    racks::RackFeedings::Posted posted;
    try {
        // Marks and prepared feedings are working data of this one run, as of one visit to the window.
        if (!markTubs(c, racks, rackId, *tubs))
            return 1;
        // prepare runs after the marks are set and before any setFood. With overrides, every tub
        // flagged true gets the same food, state and quantity.
        feedings.prepare(rackId);
        if (overriding)
            for (const racks::Tub& t : racks.tubs(rackId))
                if (t.flagged == true)
                    feedings.setFood(rackId, t.number, *food, *state, *qty);
        // post may ask questions through the context's prompter, and it reports how many records
        // it stored.
        posted = feedings.post(rackId, date, c.prompter);
    } catch (...) {
        // Working data is cleared even when preparing or posting throws, and the error then passes
        // on to the caller; the normal path below clears it too before printing.
        racks.resetWorkingData();
        throw;
    }
    racks.resetWorkingData();
    c.out << racks::RackFeedings::postedMessage() << QStringLiteral(" %1 record(s).").arg(posted.count) << Qt::endl;
    return 0;
}

int maint(CliContext& c, store::Database& db) {
    using racks::RackMaintenance;
    const QString rackId = c.args.at(1);
    const std::optional<QString> done = option(c.args, QStringLiteral("--done"));
    QStringList intervals;
    // Loops until no --interval is left, collecting for example water=14 and spot=3 in the order
    // given.
    while (const std::optional<QString> i = option(c.args, QStringLiteral("--interval")))
        intervals << *i;
    // RACKID must be the only word left after maint.
    if (c.args.size() != 2)
        return c.refuse(usage);
    if (!RackStore(db).rack(rackId))
        return c.refuse(RackStore::noRackMessage(rackId));
    RackMaintenance m(db);
    std::optional<RackMaintenance::Chore> doneChore;
    // An unknown chore name refuses before anything is written.
    if (done && !(doneChore = RackMaintenance::choreNamed(*done)))
        return c.refuse(QStringLiteral("--done takes water, spot or substrate."));
    QList<std::pair<RackMaintenance::Chore, int>> changes;
    for (const QString& i : intervals) {
        // Every interval is parsed before the transaction opens, so one bad entry means none are
        // written. "water" without "=" gives an empty second part, which number() rejects, and
        // "water=1=2" fails the two-parts check.
        const QStringList parts = i.split(QLatin1Char('='));
        const std::optional<RackMaintenance::Chore> chore = RackMaintenance::choreNamed(parts.value(0));
        const std::optional<int> days = number(parts.value(1));
        if (parts.size() != 2 || !chore || !days || *days < 0)
            return c.refuse(QStringLiteral("--interval takes water, spot or substrate = a number of days, as water=14."));
        changes << std::pair{*chore, *days};
    }
    // Interval changes and the completed chore commit together. commit is the last step, so an
    // exception before it leaves the transaction uncommitted.
    store::Transaction tx(db);
    for (const auto& [chore, days] : changes)
        m.setInterval(rackId, chore, days);
    if (doneChore)
        m.markComplete(rackId, *doneChore, QDate::currentDate());
    tx.commit();
    // Reads the rack again after the commit so the display shows the new intervals and dates,
    // measured against today.
    const RackMaintenance::Display d = RackMaintenance::display(*RackStore(db).rack(rackId), QDate::currentDate());
    c.out << QStringLiteral("Last Water Change:\t%1\tevery %2\n").arg(d.water).arg(d.waterDue)
          << QStringLiteral("Last Spot Clean:\t%1\tevery %2\n").arg(d.spot).arg(d.spotDue)
          << QStringLiteral("Last Substrate Change:\t%1\tevery %2\n").arg(d.substrate).arg(d.subDue);
    c.out.flush();
    return 0;
}

} // namespace

// rack ...: racks and tubs as the rack window keeps them; refusals print the window's messages.
int rackCommand(CliContext& c) {
    const QString what = c.args.value(0);
    // The counts include the subcommand word itself, so place RACKID TUB ANIMAL_ID is 4. They are
    // checked after --yes is removed.
    static const QMap<QString, int> arity{{QStringLiteral("list"), 1},  {QStringLiteral("show"), 2},
                                          {QStringLiteral("place"), 4}, {QStringLiteral("remove"), 2},
                                          {QStringLiteral("clear"), 2}, {QStringLiteral("delete"), 2},
                                          {QStringLiteral("build"), 3}};
    // These subcommands take options that their helpers remove later, so only the lower bound of
    // the command word plus RACKID is checked here.
    static const QStringList withOptions{QStringLiteral("create"), QStringLiteral("feed"), QStringLiteral("maint")};
    // Taken out before any counting, so clear R1 --yes counts as two arguments.
    const bool yes = flag(c.args, QStringLiteral("--yes"));
    if (!arity.contains(what) && !withOptions.contains(what))
        return c.refuse(what.isEmpty() ? usage : QStringLiteral("Unknown rack command: %1\n%2").arg(what, usage));
    if (arity.contains(what) && c.args.size() != arity.value(what))
        return c.refuse(usage);
    if (withOptions.contains(what) && c.args.size() < 2)
        return c.refuse(usage);

    // The session opens only after the shape checks pass, and every subcommand below uses it.
    auto s = c.openSession();
    store::Database& db = s->db();
    if (what == QLatin1String("create"))
        return create(c, db);
    if (what == QLatin1String("list"))
        return list(c, db);
    if (what == QLatin1String("show"))
        return show(c, db);
    if (what == QLatin1String("feed"))
        return feed(c, *s);
    if (what == QLatin1String("maint"))
        return maint(c, db);
    // place, remove and build share one RackPlacement; clear and delete fall through past it.
    racks::RackPlacement placement(db);
    if (what == QLatin1String("place")) {
        const std::optional<int> tub = number(c.args.at(2));
        if (!tub)
            return c.refuse(QStringLiteral("Not a tub number: %1").arg(c.args.at(2)));
        // Only a tub number that is not a whole number is refused here. Anything place rejects
        // gives exit status 1 with no message printed by this code.
        return placement.place(c.args.at(1), *tub, c.args.at(3), c.prompter) ? 0 : 1;
    }
    if (what == QLatin1String("remove")) {
        // remove takes the animal ID alone, with no rack ID.
        if (!placement.removeAnimal(c.args.at(1)))
            return c.refuse(QStringLiteral("%1 is in no rack.").arg(c.args.at(1)));
        return 0;
    }
    if (what == QLatin1String("build")) {
        QFile file(c.args.at(2));
        // The file is opened before the rack is looked up, so an unreadable file is reported
        // first.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return c.refuse(QStringLiteral("Cannot read %1: %2").arg(c.args.at(2), file.errorString()));
        if (!RackStore(db).rack(c.args.at(1)))
            return c.refuse(RackStore::noRackMessage(c.args.at(1)));
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast(); // the file's closing line break is not a blank tub
        // The count of animals placed is printed even when it is zero.
        const int placed = placement.buildWithScanner(c.args.at(1), lines, c.prompter);
        c.out << QStringLiteral("%1 animal(s) placed.").arg(placed) << Qt::endl;
        return 0;
    }
    // With --yes, clear and delete get a prompter built with yes set; without it they ask through
    // the context's prompter.
    CliPrompter asked(c.out, c.err, yes);
    app::Prompter& prompter = yes ? static_cast<app::Prompter&>(asked) : c.prompter;
    RackStore racks(db);
    // Only clear and delete can reach this point, since every other accepted word has returned
    // above, so anything other than clear is delete.
    const bool done = what == QLatin1String("clear") ? racks.clear(c.args.at(1), prompter)
                                                      : racks.remove(c.args.at(1), prompter);
    return done ? 0 : 1;
}

} // namespace tovan::cli
