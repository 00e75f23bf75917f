/*
 * Feeds a file of scanned lines to a scanning station from the command line, either only parsing
 * it to CSV or posting it. Arguments are checked and the file is read before the session opens.
 * The station must then be taken through StationSession before StationRun works on the lines.
 * Posting refuses while the station holds a different batch from an unfinished run, and a failed
 * run's refusal names the pending path where the lines are kept.
 */
#include "CliContext.h"

#include "scanning/ScanRows.h"
#include "scanning/ScanWords.h"
#include "scanning/StationParser.h"
#include "scanning/StationRun.h"
#include "scanning/StationSession.h"

#include <QFile>
#include <QRegularExpression>

namespace tovan::cli {

namespace {

using scanning::StationSession;

const QString usage =
    QStringLiteral("usage: station post --station StationNN [--date YYYY-MM-DD] [--state Live|P/K|F/T] FILE | "
                   "station parse --station StationNN FILE");

// Takes the value after an option out of args; nothing when the option is absent.
std::optional<QString> takeOption(QStringList& args, const QString& option, bool* missing) {
    // An option with no value after it sets *missing, which is never reset between calls, so any
    // one such option refuses the usage.
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return std::nullopt;
    if (at + 1 >= args.size()) {
        *missing = true;
        return std::nullopt;
    }
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

std::optional<QStringList> readLines(CliContext& c, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        c.refuse(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    // A station's kept batch file can be posted as it is.
    QStringList lines =
        StationSession::batchLines(scanning::StationParser::splitLines(QString::fromUtf8(file.readAll())));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the file's closing line break
    return lines;
}

} // namespace

int stationCommand(CliContext& c) {
    QStringList args = c.args;
    const QString what = args.value(0);
    if (what != QLatin1String("post") && what != QLatin1String("parse"))
        return c.refuse(usage);
    // Everything after the subcommand word is searched for options, and what remains must be the
    // one FILE.
    args.removeFirst();
    bool missing = false;
    const std::optional<QString> station = takeOption(args, QStringLiteral("--station"), &missing);
    const std::optional<QString> dateText = takeOption(args, QStringLiteral("--date"), &missing);
    const std::optional<QString> stateText = takeOption(args, QStringLiteral("--state"), &missing);
    const bool post = what == QLatin1String("post");
    // parse takes --station only; giving --date or --state with it refuses the usage.
    if (missing || !station || args.size() != 1 || (!post && (dateText || stateText)))
        return c.refuse(usage);
    if (!StationSession::isStationName(*station))
        return c.refuse(QStringLiteral("Not a station: %1 (Station01 to Station20).").arg(*station));
    QDate date = QDate::currentDate();
    if (dateText) {
        // Both the YYYY-MM-DD pattern and a real calendar date are required, so 2024-02-30 is
        // refused.
        static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        date = QDate::fromString(*dateText, QStringLiteral("yyyy-MM-dd"));
        if (!form.match(*dateText).hasMatch() || !date.isValid())
            return c.refuse(QStringLiteral("Not a date after --date: %1 (write it as YYYY-MM-DD).").arg(*dateText));
    }
    // Without --state the index is 0 only so that the check below passes; posting then uses the
    // session's default feeder state instead.
    const qsizetype stateIndex = stateText ? scanning::ScanWords::feederStateNames().indexOf(*stateText) : 0;
    if (stateIndex < 0)
        return c.refuse(QStringLiteral("Not a feeder state: %1 (Live, P/K or F/T).").arg(*stateText));
    // The file is read before the session opens, so an unreadable file refuses without taking the
    // station.
    const std::optional<QStringList> lines = readLines(c, args.first());
    if (!lines)
        return 1;

    auto s = c.openSession();
    StationSession session(s->files(), c.prompter);
    if (session.take(*station) != StationSession::Take::Taken)
        return 1; // the busy message is printed
    scanning::StationRun run(*s, session, c.prompter);
    if (!post) {
        QStringList log;
        // Rows go to standard output as CSV and the parse log goes to standard error.
        const QList<scanning::ScanRow> rows = run.parseOnly(*lines, &log);
        c.out << scanning::ScanRows::csvHeader() << '\n';
        for (const scanning::ScanRow& r : rows)
            c.out << scanning::ScanRows::csvLine(r) << '\n';
        c.out.flush();
        for (const QString& l : log)
            c.err << l << '\n';
        c.err.flush();
        return 0;
    }
    // A batch whose run did not finish is not overwritten by another one.
    const std::optional<QStringList> pending = run.keptBatch();
    // A kept batch identical to the given lines may be posted; any other kept batch blocks this
    // one.
    if (pending && *pending != *lines)
        return c.refuse(QStringLiteral("%1 has %2 scanned lines from a run that did not finish, kept in %3. Post "
                                       "that file first, or delete it.")
                            .arg(*station)
                            .arg(pending->size())
                            .arg(session.pendingPath(*station)));
    const int feederState = stateText ? int(stateIndex) : session.defaultFeederState();
    const scanning::StationRun::Outcome outcome = run.process(*lines, date, feederState);
    if (!outcome.committed)
        return c.refuse(QStringLiteral("%1 Nothing was posted; the lines are kept in %2.")
                            .arg(outcome.failure, session.pendingPath(*station)));
    // The run's log goes to standard output and the counts to standard error, only after a
    // committed run.
    for (const QString& l : outcome.log)
        c.out << l << '\n';
    c.out.flush();
    c.err << QStringLiteral("%1 line(s), %2 scan row(s), %3 activity record(s) stored.")
                 .arg(lines->size())
                 .arg(outcome.rows)
                 .arg(outcome.stored)
          << Qt::endl;
    return 0;
}

} // namespace tovan::cli
