/*
 * Implements the clutch subcommands of the command line. clutchCommand takes the first argument as
 * the subcommand and passes the rest to the list, generate or delete handler; anything else is
 * refused with the usage text. Each handler checks its arguments before it opens a session. list
 * writes the clutch grid as CSV to the output stream, and generate writes only the new hatchling
 * IDs. delete asks for confirmation through a prompter unless --yes is given.
 */
#include "CliContext.h"

#include "CsvField.h"
#include "breeding/ClutchList.h"
#include "breeding/ClutchRecords.h"
#include "breeding/HatchlingGeneration.h"

#include <QRegularExpression>

namespace tovan::cli {

namespace {

const QString usage = QStringLiteral("usage: clutch list [--from YYYY-MM-DD --to YYYY-MM-DD] | "
                                     "clutch generate FEMALE_ID CLUTCH_ID | clutch delete FEMALE_ID CLUTCH_ID --yes");

// Two checks together. The pattern fixes the digit counts, and the QDate check refuses impossible
// days: 2023-02-30 matches the pattern but is still refused.
std::optional<QDate> isoDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!form.match(text).hasMatch() || !d.isValid())
        return std::nullopt;
    return d;
}

int listClutches(CliContext& c, QStringList args) {
    breeding::ClutchList::Query query;
    // Both options are optional. When one is found, its value is parsed and the option and its
    // value are removed. Whatever is left in args afterwards makes the call invalid, so list
    // --from 2023-01-01 extra is refused with the usage.
    for (const QString& option : {QStringLiteral("--from"), QStringLiteral("--to")}) {
        const qsizetype at = args.indexOf(option);
        if (at < 0)
            continue;
        // value() returns an empty string past the end, so a trailing --from with no date falls
        // into the "Not a date" refusal instead of reading out of range.
        const std::optional<QDate> d = isoDate(args.value(at + 1));
        if (!d)
            return c.refuse(QStringLiteral("Not a date after %1: %2 (write it as YYYY-MM-DD).")
                                .arg(option, args.value(at + 1)));
        (option == QLatin1String("--from") ? query.from : query.to) = *d;
        args.remove(at, 2);
    }
    if (!args.isEmpty())
        return c.refuse(usage);
    // The order is compared only when both ends are given; a single end leaves the range open on
    // the other side.
    if (query.from.isValid() && query.to.isValid() && query.from > query.to)
        return c.refuse(QStringLiteral("The start date comes after the end date."));
    auto s = c.openSession();
    // The grid's column names become the CSV header, and each row is written cell by cell through
    // csvField, so commas and quotes in a value are quoted.
    const breeding::ClutchList::Grid grid = breeding::ClutchList(s->db()).read(query);
    QStringList header;
    for (const QString& name : grid.columns)
        header << csvField(name);
    c.out << header.join(QLatin1Char(',')) << '\n';
    for (const QStringList& row : grid.rows) {
        QStringList cells;
        for (const QString& v : row)
            cells << csvField(v);
        c.out << cells.join(QLatin1Char(',')) << '\n';
    }
    c.out.flush();
    return 0;
}

int generate(CliContext& c, const QStringList& args) {
    if (args.size() != 2)
        return c.refuse(usage);
    auto s = c.openSession();
    // Notices go to the error stream: the output is the new IDs alone.
    CliPrompter notices(c.err, c.err, false);
    const breeding::HatchlingGeneration::Outcome out =
        breeding::HatchlingGeneration(*s, notices, s->collectionFilter()).run(args.at(0), args.at(1), {false, {}});
    // A refusal from generation carries its own message, which becomes the command's refusal and
    // exit code.
    if (!out.generated())
        return c.refuse(out.refusal);
    for (const QString& id : out.created)
        c.out << id << '\n';
    c.out.flush();
    return 0;
}

int removeClutch(CliContext& c, QStringList args) {
    // --yes may stand anywhere among the arguments, and every copy is removed. The two remaining
    // arguments are the female ID, then the clutch ID.
    const bool yes = args.removeAll(QStringLiteral("--yes")) > 0;
    if (args.size() != 2)
        return c.refuse(usage);
    auto s = c.openSession();
    breeding::ClutchRecords clutches(s->db());
    // The record's existence is checked first, so a missing clutch is refused before any question
    // is asked.
    if (!clutches.read(args.at(0), args.at(1)))
        return c.refuse(QStringLiteral("There is no clutch record %1 of %2.").arg(args.at(1), args.at(0)));
    CliPrompter answering(c.out, c.err, yes);
    // With --yes, the local CliPrompter, built with that flag set, takes the questions; without
    // it, the context's own prompter does.
    app::Prompter& prompter = yes ? static_cast<app::Prompter&>(answering) : c.prompter;
    const std::optional<int> removed = clutches.removeAsked(prompter, args.at(0), args.at(1));
    // An empty result means nothing was removed, and the command reports that as a refusal.
    if (!removed)
        return c.refuse(QStringLiteral("Nothing changed."));
    c.out << QStringLiteral("Deleted clutch record %1 of %2; its activity record stays.").arg(args.at(1), args.at(0))
          << Qt::endl;
    return 0;
}

} // namespace

// clutch list|generate|delete: the clutch records window's list, hatchling generation and the
// deletion of a clutch record, through the same core as the desktop.
int clutchCommand(CliContext& c) {
    // With no arguments, value(0) is empty, matches no subcommand and ends in the usage refusal.
    const QString sub = c.args.value(0);
    const QStringList rest = c.args.mid(1);
    if (sub == QLatin1String("list"))
        return listClutches(c, rest);
    if (sub == QLatin1String("generate"))
        return generate(c, rest);
    if (sub == QLatin1String("delete"))
        return removeClutch(c, rest);
    return c.refuse(usage);
}

} // namespace tovan::cli
