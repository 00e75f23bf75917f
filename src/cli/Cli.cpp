/*
 * Turns one command line into an exit status. Global options are read first, the next word picks a
 * handler from a fixed table, and the rest of the line becomes that handler's arguments in a
 * CliContext. Before dispatch, the startup options say whether a missing data folder is created or
 * refused. A StoreError or any other std::exception thrown by a handler is printed on the error
 * stream and gives status 1. The file also holds the usage text and the bodies of CliContext's two
 * helpers.
 */
#include "Cli.h"

#include "CliContext.h"
#include "app/ProgramVersion.h"
#include "store/StoreError.h"

#include <functional>
#include <map>

namespace tovan::cli {

namespace {

// The usage text goes to the error stream on a usage error, ending in status 2, and to the output
// stream for --help, ending in status 0.
const char* usage =
    "usage: tovan-cli [--base DIR] [--workstation DIR] [--yes] COMMAND [ARGS]\n"
    "       tovan-cli --version | --help\n"
    "commands:\n"
    "  init                      create a new data folder (harmless on an existing one)\n"
    "  info                      tables with row counts, markers and pending upgrade steps\n"
    "  sql \"SELECT ...\"          run a read-only query, CSV out\n"
    "  check                     integrity and cross-table consistency; exit 1 on any problem\n"
    "  demo --animals N [--seed S]  fill an empty collection with a realistic demonstration\n"
    "  recode animals|racks --yes  give every animal (or rack) a new scan code from 1\n"
    "  animal add [--id ID] [--name N] [--species S] [--common C] [--sex M|F|U] [--dob DATE]\n"
    "             [--date-in DATE] [--morph M] [--locality L] [--source S] [--feeding-interval N]\n"
    "             [--notes T] [--set FIELD=VALUE]...\n"
    "                            add an animal as the main window's New does (no --id: the system\n"
    "                            auto-assigned ID); dates as in hh.ini or yyyy-mm-dd\n"
    "  animal show ID            both halves of the animal's record and its scan code\n"
    "  animal list [--hide sold|deceased|inactive]  Id, Name, Species, Sex in ID order, tab-separated\n"
    "  animal rename OLD NEW [--yes]  give the animal a new ID in every table that keys rows by it\n"
    "  animal delete ID [--yes]  delete the animal with its codes, photos, activities and clutches as mother\n"
    "  activity add --id ID --kind K [--date DATE] [--food ITEM --qty N --state L|PK|FT]\n"
    "             [--weight G --length CM] [--male ID] [--good N --bad N --questionable N] [--notes T]\n"
    "                            store a record as Record Activity's OK does: feeding cost and stock\n"
    "                            with tracking on, the clutch record of a clutch kind\n"
    "  activity list ID          the animal's records in key order, tab-separated\n"
    "  picklist today|problem|future YYYY-MM-DD [--pdf OUT]\n"
    "                            fill feedpick.db as the Feeding menu does, under the collection filter\n"
    "                            of filter.ini, and print it as CSV; --pdf also writes its report\n"
    "  report FILE [--select LINE]... [--param INDEX=VALUE]... [--title T]\n"
    "             [--orientation portrait|landscape] --pdf OUT\n"
    "                            render a report file (a path, or a name in the base folder's Reports)\n"
    "                            to PDF; --select lines replace its own selection; a list parameter\n"
    "                            takes one --param per value, a date range FROM..TO (yyyy-mm-dd)\n"
    "  catalogue                 every command of the Reports and BarCodes menus with its report file\n"
    "  catalogue run \"COMMAND\" [--id ID] [--param INDEX=VALUE]... [--date YYYY-MM-DD] --pdf OUT\n"
    "                            run a command as the menu does for the animal ID shown (a BarCodes\n"
    "                            command by its path, \"Rack Labels/3 x 1 Inch\"); --date: the future\n"
    "                            pick list's date\n"
    "  backup [--to DIR]         archive the data folder into the backup folder of backup2.ini (or DIR)\n"
    "  backups [--in DIR]        the archives of the backup folder with their sizes, and its size\n"
    "  restore ARCHIVE [--yes]   put a backup archive back into the data folder (checked first; tables\n"
    "                            the archive lacks stay; the upgrade steps run afterwards)\n"
    "  export-animal ID FILE [--yes]  write the animal's transfer file (record, activities, clutches\n"
    "                            as parent; no prices, unsold) to FILE\n"
    "  import-animal FILE [--yes]  add the animal of a transfer file in one transaction, new scan code\n"
    "  web-inventory [--yes]     write the web inventory pages of the animals for sale into the folder\n"
    "                            of Data/webinv.ini (made from its template.htm)\n"
    "  rack create RACKID --columns C --rows R | list | show RACKID (CSV of its tubs)\n"
    "  rack place RACKID TUB ANIMAL_ID | remove ANIMAL_ID | clear RACKID --yes | delete RACKID --yes\n"
    "  rack build RACKID FILE    place animals from scanned codes, one line per tub (a leading empty\n"
    "                            line is skipped); an empty line leaves its tub as it is\n"
    "  rack feed RACKID --tubs all|1,2,5 [--date YYYY-MM-DD] [--food ITEM --state S --qty N]\n"
    "                            mark, prepare from the last feedings, post one Feed per tub\n"
    "  rack maint RACKID [--done water|spot|substrate] [--interval water=14]\n"
    "  clutch list [--from YYYY-MM-DD --to YYYY-MM-DD]\n"
    "                            the clutch records window's list as CSV (both dates included)\n"
    "  clutch generate FEMALE_ID CLUTCH_ID\n"
    "                            generate the clutch's hatchling records; prints the new IDs\n"
    "  clutch delete FEMALE_ID CLUTCH_ID --yes\n"
    "                            delete a clutch record alone (its activity record stays)\n"
    "  export-csv DIR            every table as DIR/<table>.csv (RFC 4180, UTF-8 with a byte order mark,\n"
    "                            a header row), stored pictures as files in DIR/files named by the\n"
    "                            cell; DIR new or empty\n"
    "  import-csv DIR            the inverse: fill a data folder without animals from such a folder,\n"
    "                            in one transaction (an empty cell is no value, \"\" an empty text);\n"
    "                            a file that is not UTF-8 is read as Windows-1252 only with --yes\n"
    "  station post --station StationNN [--date YYYY-MM-DD] [--state Live|P/K|F/T] FILE\n"
    "                            parse and post a scanner's lines (one record per line) as the\n"
    "                            scanning window's Process Data does, in one transaction; prints the\n"
    "                            error log; exit 1 when the station is held by another workstation\n"
    "  station parse --station StationNN FILE\n"
    "                            the station's scan.DB rows the lines give, as CSV; nothing is posted\n"
    "  import-legacy SOURCE      bring an older data folder (or a backup zip of one) into a new data\n"
    "                            folder at the base folder, brought up to date; refused when one exists\n"
    "  genetics gene --common NAME --morph MORPH --inheritance recessive|incomplete-dominant|dominant|\n"
    "             polygenic|unknown [--super NAME] [--lethal] [--sex-linked XY|ZW] [--locus NAME]\n"
    "             [--combination OTHER=NAME]...\n"
    "                            set a morph's genes, as the species list's Genes button does\n"
    "  genetics genes --common NAME  the genes of a morph list as CSV\n"
    "  genetics cross (--sire ID | --sire-morph M) (--dam ID | --dam-morph M) [--species NAME]\n"
    "             [--clutch-size N]\n"
    "                            the young of a pairing as CSV (Outcome,Percent,Expected); notes and\n"
    "                            the chance of the rarest visual on the error stream\n"
    "  genetics proof --parent ID [--apply]\n"
    "                            the parent's possible hets after its recorded clutches (CSV), the\n"
    "                            reasoning on the error stream; --apply writes the new morph\n";

} // namespace

// The pending steps run at once, so their messages are printed before the command's own output.
std::unique_ptr<app::Session> CliContext::openSession() {
    auto s = app::Session::start(options, prompter);
    s->runShowSteps(prompter);
    return s;
}

// Every refusal goes to the error stream, which keeps the output stream free for a command's
// results.
int CliContext::refuse(const QString& why) {
    err << why << Qt::endl;
    return 1;
}

// Skips the global options the way runCli reads them: --base or --workstation together with the
// value after it, and --yes. For example, --base D --yes report x gives "report", and a line of
// global options alone gives an empty string. A trailing --base with no value is returned as the
// word itself, just as runCli then treats it as the command.
QString commandOf(const QStringList& args) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if ((a == QLatin1String("--base") || a == QLatin1String("--workstation")) && i + 1 < args.size())
            ++i;
        else if (a != QLatin1String("--yes"))
            return a;
    }
    return QString();
}

// Global options must come before the command word. The first word that is not one of them ends
// the loop, so a --yes placed after the command belongs to the command's own arguments.
int runCli(const QStringList& args, QTextStream& out, QTextStream& err) {
    app::StartupOptions options;
    bool yes = false;
    int i = 0;
    for (; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if ((a == QLatin1String("--base") || a == QLatin1String("--workstation")) && i + 1 < args.size()) {
            (a == QLatin1String("--base") ? options.baseOverride : options.workstation) = args.at(++i);
        } else if (a == QLatin1String("--yes")) {
            yes = true;
        } else {
            break;
        }
    }
    // A line with no command word after the global options is a usage error.
    if (i >= args.size()) {
        err << QString::fromLatin1(usage);
        return 2;
    }
    const QString command = args.at(i);
    // --version and --help are recognised only in the command position, after any global options.
    if (command == QLatin1String("--version")) {
        out << app::ProgramVersion::description() << Qt::endl;
        return 0;
    }
    if (command == QLatin1String("--help")) {
        out << QString::fromLatin1(usage);
        return 0;
    }
    // The table is static, so it is built on the first call and reused by every later one.
    static const std::map<QString, std::function<int(CliContext&)>> commands{
        {QStringLiteral("init"), initCommand},   {QStringLiteral("info"), infoCommand},
        {QStringLiteral("sql"), sqlCommand},     {QStringLiteral("check"), checkCommand},
        {QStringLiteral("demo"), demoCommand},   {QStringLiteral("recode"), recodeCommand},
        {QStringLiteral("animal"), animalCommand}, {QStringLiteral("activity"), activityCommand},
        {QStringLiteral("picklist"), picklistCommand},
        {QStringLiteral("report"), reportCommand},
        {QStringLiteral("catalogue"), catalogueCommand},
        {QStringLiteral("backup"), backupCommand},     {QStringLiteral("backups"), backupsCommand},
        {QStringLiteral("restore"), restoreCommand},
        {QStringLiteral("export-animal"), exportAnimalCommand},
        {QStringLiteral("import-animal"), importAnimalCommand},
        {QStringLiteral("web-inventory"), webInventoryCommand},
        {QStringLiteral("rack"), rackCommand},
        {QStringLiteral("clutch"), clutchCommand},
        {QStringLiteral("station"), stationCommand},
        {QStringLiteral("export-csv"), exportCsvCommand}, {QStringLiteral("import-csv"), importCsvCommand},
        {QStringLiteral("import-legacy"), importLegacyCommand},
        {QStringLiteral("genetics"), geneticsCommand}};
    const auto it = commands.find(command);
    if (it == commands.end()) {
        err << QStringLiteral("Unknown command: %1\n").arg(command) << QString::fromLatin1(usage);
        return 2;
    }
    // Only init and import-csv (which fills a new folder) make a data folder: any other command on
    // a folder without one would otherwise work on a new, empty collection.
    const bool makesFolder = command == QLatin1String("init") || command == QLatin1String("import-csv");
    // Every command except these two refuses to run when there is no data folder.
    options.missingStore =
        makesFolder ? app::StartupOptions::MissingStore::Create : app::StartupOptions::MissingStore::Refuse;
    // The --yes read here answers every question put through the context's prompter. restore also
    // builds its own Yes prompter from its own --yes.
    CliPrompter prompter(out, err, yes);
    // args.mid(i + 1) leaves out the global options and the command word.
    CliContext ctx{args.mid(i + 1), out, err, prompter, options};
    // StoreError is caught before std::exception, so a store error prints its own message rather
    // than what(). Both cases return status 1 through refuse.
    try {
        return it->second(ctx);
    } catch (const store::StoreError& e) {
        return ctx.refuse(e.message());
    } catch (const std::exception& e) {
        return ctx.refuse(QString::fromUtf8(e.what()));
    }
}

} // namespace tovan::cli
