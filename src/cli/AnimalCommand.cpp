/*
 * Runs the animal command's subcommands through the main window's AnimalRecord, AnimalIdChange and
 * AnimalDeletion. Add turns its options into field and text pairs and checks them all against the
 * Master.db and Master2.db layouts. Then, inside one transaction, it runs the record's New step,
 * sets a given ID, fills the fields and saves, committing only when no warning came and the animal
 * has a scan code. RecordPrompter holds what the record says until the outcome is known. Show
 * prints both halves of an animal, list prints a tab-separated roster that may be filtered, and
 * rename and delete answer their questions yes when given --yes.
 */
#include "CliContext.h"

#include "records/AnimalDeletion.h"
#include "records/AnimalIdChange.h"
#include "records/AnimalRecord.h"
#include "records/CollectionFilter.h"
#include "store/FieldValue.h"
#include "store/StoreError.h"
#include "store/Table.h"
#include "store/Transaction.h"

#include <QList>
#include <algorithm>

namespace tovan::cli {

namespace {

using records::AnimalRecord;
using records::CollectionFilter;
using store::StoreError;

const QString addUsage = QStringLiteral(
    "usage: animal add [--id ID] [--name N] [--species S] [--common C] [--sex M|F|U] [--dob DATE] "
    "[--date-in DATE] [--morph M] [--locality L] [--source S] [--feeding-interval N] [--notes T] "
    "[--set FIELD=VALUE]...");

// The record's own words are kept until the command knows its outcome: printed as output when
// the animal is stored, beside the refusal when it is not. Questions are answered by the command.
class RecordPrompter : public app::Prompter {
public:
    // addAnimal sets this before each step: yes for the ID question of startNew when no --id was
    // given, and no afterwards.
    bool answer = false; // for the questions asked by the step being run
    // Every message and question, in the order said. Questions carry the answer they got.
    QStringList said;
    // Counts the calls to warning. Any warning makes add refuse.
    int warnings = 0;

    void message(const QString& text) override { said << text; }
    void information(const QString& text) override { said << text; }
    void warning(const QString& text) override {
        said << text;
        ++warnings;
    }
    using app::Prompter::confirm;
    using app::Prompter::okAbort;
    using app::Prompter::okCancel;
    // Questions are recorded and answered with answer, and nothing is shown to the keeper.
    bool confirm(const QString& text, Default) override { return ask(text); }
    bool okAbort(const QString& text, Default) override { return ask(text); }
    bool okCancel(const QString& text, Default) override { return ask(text); }
    // The file, folder and date pickers return nothing, as a cancelled dialog would.
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> pickFolder(const QString&, const QString&) override { return {}; }
    std::optional<QDate> pickDate(const QString&, const QDate&) override { return {}; }

private:
    // With answer false, a question "Q?" is kept as "Q? No".
    bool ask(const QString& text) {
        said << text + (answer ? QStringLiteral(" Yes") : QStringLiteral(" No"));
        return answer;
    }
};

// option labels the refusals. field starts as typed and is replaced by the layout's spelling
// during the checks. text is the raw value.
struct FieldText {
    QString option; // as typed, for messages
    QString field;
    QString text;
};

// Named options and the record fields they fill.
const QList<std::pair<QString, QString>>& namedOptions() {
    // Any other field is reached through --set FIELD=VALUE.
    static const QList<std::pair<QString, QString>> options{
        {QStringLiteral("--name"), QStringLiteral("Name")},
        {QStringLiteral("--species"), QStringLiteral("Species")},
        {QStringLiteral("--common"), QStringLiteral("CommonName")},
        {QStringLiteral("--sex"), QStringLiteral("Sex")},
        {QStringLiteral("--dob"), QStringLiteral("DOB")},
        {QStringLiteral("--date-in"), QStringLiteral("DateIn")},
        {QStringLiteral("--morph"), QStringLiteral("Morph")},
        {QStringLiteral("--locality"), QStringLiteral("Locality")},
        {QStringLiteral("--source"), QStringLiteral("Source")},
        {QStringLiteral("--feeding-interval"), QStringLiteral("FeedingInterval")},
        {QStringLiteral("--notes"), QStringLiteral("Notes")},
    };
    return options;
}

// Every value is checked before the record is touched, so bad input never costs an ID number or a
// scan code. Returns the reason for refusing, or nothing.
std::optional<QString> checkFields(QList<FieldText>& fields, AnimalRecord& record, const QString& dateFormat) {
    // Keys are "1" or "2" plus the layout's field name, so "--name x" and "--set Name=y" both
    // become "1Name" and the second one is refused.
    QStringList seen;
    for (FieldText& f : fields) {
        // isMasterField picks the half. A field found in neither layout is refused.
        const bool master = record.isMasterField(f.field);
        store::Table& table = master ? record.master() : record.master2();
        const int pos = table.fieldIndex(f.field);
        if (pos < 0)
            return QStringLiteral("%1: no field %2 in Master.db or Master2.db.").arg(f.option, f.field);
        const store::FieldDef& def = table.layout().fields.at(pos);
        // From here on the field is known by the layout's own spelling, which setText uses later.
        f.field = def.name;
        // The ID comes only from --id. It is compared case-insensitively, so "--set id=5" is
        // refused too.
        if (def.name.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("%1: give the ID with --id, or leave it out for the system auto-assigned ID.")
                .arg(f.option);
        // Save derives these two from the sold price and the date of death.
        if (master && (def.name == QLatin1String("Sold") || def.name == QLatin1String("Dead")))
            return QStringLiteral("%1: %2 is set at save from %3; give that field instead.")
                .arg(f.option, def.name,
                     def.name == QLatin1String("Sold") ? QStringLiteral("SoldPrice") : QStringLiteral("DOD"));
        // Picture fields are refused, since no text can fill them.
        if (def.type == store::FieldType::Image)
            return QStringLiteral("%1: %2 holds a picture, which cannot be given as text.").arg(f.option, def.name);
        const QString key = (master ? QStringLiteral("1") : QStringLiteral("2")) + def.name;
        if (seen.contains(key))
            return QStringLiteral("%1 is given more than once.").arg(def.name);
        seen << key;

        // Only Master's Sex is normalised: " f " becomes "F". Anything other than M, F or U is
        // refused.
        if (def.name == QLatin1String("Sex") && master) {
            const QString sex = f.text.trimmed().toUpper();
            if (sex != QLatin1String("M") && sex != QLatin1String("F") && sex != QLatin1String("U"))
                return QStringLiteral("%1: '%2' is not a sex; write M (male), F (female) or U (unsexed).")
                    .arg(f.option, f.text);
            f.text = sex;
        }
        // The text is converted only to test it, and the result is discarded. The only other check
        // is that FeedingInterval is not below zero. A StoreError becomes the refusal, prefixed
        // with the option.
        try {
            const QVariant stored =
                store::FieldValue::fromText(table.fileName(), def, f.text, dateFormat);
            if (def.name == QLatin1String("FeedingInterval") && stored.toLongLong() < 0)
                return QStringLiteral("%1: '%2' is not a number of days (0 or more).").arg(f.option, f.text);
        } catch (const StoreError& e) {
            return QStringLiteral("%1: %2").arg(f.option, e.message());
        }
    }
    return std::nullopt;
}

// Prints everything the record said to stderr, then the reason if there is one. Why stays empty
// where the record's own words explain the refusal.
int refuseAdd(CliContext& c, const RecordPrompter& p, const QString& why = {}) {
    for (const QString& line : p.said)
        c.err << line << Qt::endl;
    if (!why.isEmpty())
        c.err << why << Qt::endl;
    c.err << QStringLiteral("Nothing was stored.") << Qt::endl;
    return 1;
}

int addAnimal(CliContext& c, const QStringList& args) {
    std::optional<QString> typedId;
    QList<FieldText> fields;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const auto named = std::find_if(namedOptions().begin(), namedOptions().end(),
                                        [&](const auto& o) { return o.first == a; });
        // Only the named options, --id and --set are accepted, and every one takes a value.
        if (named == namedOptions().end() && a != QLatin1String("--id") && a != QLatin1String("--set"))
            return c.refuse(QStringLiteral("Unknown option of animal add: %1\n%2").arg(a, addUsage));
        if (i + 1 >= args.size())
            return c.refuse(QStringLiteral("%1 needs a value.\n%2").arg(a, addUsage));
        const QString value = args.at(++i);
        if (a == QLatin1String("--id")) {
            if (typedId)
                return c.refuse(QStringLiteral("--id is given more than once."));
            if (value.isEmpty())
                return c.refuse(QStringLiteral("--id needs an ID; leave it out for the system auto-assigned ID."));
            typedId = value;
            continue;
        }
        if (a == QLatin1String("--set")) {
            // The value is split at the first '='. "SoldPrice=150" gives field SoldPrice and text
            // "150", while "Notes=a=b" keeps "a=b". A missing '=' or an empty field name (eq <= 0)
            // is refused.
            const qsizetype eq = value.indexOf(QLatin1Char('='));
            if (eq <= 0)
                return c.refuse(QStringLiteral("--set takes FIELD=VALUE, for example --set SoldPrice=150."));
            fields << FieldText{a + QLatin1Char(' ') + value.left(eq), value.left(eq), value.mid(eq + 1)};
            continue;
        }
        fields << FieldText{a, named->second, value};
    }

    auto s = c.openSession();
    // The View choice only narrows moving; cleared in memory, as filter.ini is written only at shut-down.
    s->collectionFilter().click(CollectionFilter::ShowAll);
    store::Database& db = s->db();
    RecordPrompter prompter;
    // One command: a refusal at any step takes back the ID number, the code and the rows.
    store::Transaction tx(db);
    AnimalRecord record(*s, prompter);
    // The typed ID is checked against Master's Id field definition before the record starts.
    if (typedId) {
        // A too-long ID is refused with the store's message before the record starts.
        store::Table& master = record.master();
        try {
            store::FieldValue::fromText(master.fileName(),
                                        master.layout().fields.at(master.fieldIndex(QStringLiteral("Id"))), *typedId,
                                        db.dateTextFormat());
        } catch (const StoreError& e) {
            return c.refuse(QStringLiteral("--id: %1").arg(e.message()));
        }
    }
    if (const auto why = checkFields(fields, record, db.dateTextFormat()))
        return c.refuse(*why);

    // The window's New: the ID question is answered by whether an ID was given.
    prompter.answer = !typedId.has_value();
    // startNew may ask questions and warn. The typed ID is set, and leaveIdField run as on leaving
    // the window's ID field, only when no warning came and the record is still inserting.
    record.startNew();
    if (typedId && prompter.warnings == 0 && record.inserting()) {
        record.setText(QStringLiteral("Id"), *typedId);
        record.leaveIdField(*typedId);
    }
    prompter.answer = false; // the rack question: there is no rack window here
    // Counts as started only with no warnings, the record editing and past inserting, and an ID
    // that is non-empty and equal to any typed one. Any other case is refused.
    const bool stored = prompter.warnings == 0 && record.editing() && !record.inserting() &&
                        !record.id().isEmpty() && (!typedId || record.id() == *typedId);
    if (!stored)
        return refuseAdd(c, prompter);

    // Fields are set in the order they were given. A StoreError refuses with its message.
    try {
        for (const FieldText& f : fields)
            record.setText(f.field, f.text);
    } catch (const StoreError& e) {
        return refuseAdd(c, prompter, e.message());
    }
    // A failed save, or any warning said during it, refuses the command.
    if (record.save() == AnimalRecord::SaveResult::Failed || prompter.warnings > 0)
        return refuseAdd(c, prompter);
    const QString id = record.id();
    // An animal without a scan code is refused, so the transaction is not committed.
    const QString code = record.scanCode();
    if (code.isEmpty())
        return refuseAdd(c, prompter, QStringLiteral("%1 got no scan code.").arg(id));
    tx.commit();

    for (const QString& line : prompter.said)
        c.out << line << Qt::endl;
    c.out << QStringLiteral("Added %1 with scan code %2.").arg(id, code) << Qt::endl;
    return 0;
}

// Prints the table's name, then the non-empty fields of its current row. An animal without a row
// in this half prints "(no row)".
void printHalf(CliContext& c, store::Table& table) {
    c.out << table.fileName() << Qt::endl;
    if (table.isEmpty()) {
        c.out << QStringLiteral("  (no row)") << Qt::endl;
        return;
    }
    for (int i = 0; i < table.fieldCount(); ++i) {
        QString text = table.asText(i);
        if (text.isEmpty())
            continue;
        // A note of several lines stays readable under its field.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\n    "));
        c.out << QStringLiteral("  %1: %2").arg(table.layout().fields.at(i).name, text) << Qt::endl;
    }
}

int showAnimal(CliContext& c, const QStringList& args) {
    if (args.size() != 1)
        return c.refuse(QStringLiteral("usage: animal show ID"));
    auto s = c.openSession();
    s->collectionFilter().click(CollectionFilter::ShowAll); // a hidden animal can be shown by its ID
    AnimalRecord record(*s, c.prompter);
    // An empty ID is refused without a lookup.
    if (args.first().isEmpty() || !record.locate(args.first()))
        return c.refuse(QStringLiteral("No animal has the ID %1.").arg(args.first()));
    printHalf(c, record.master());
    printHalf(c, record.master2());
    const QString code = record.scanCode();
    c.out << QStringLiteral("Code: %1").arg(code.isEmpty() ? QStringLiteral("(none)") : code) << Qt::endl;
    return 0;
}

int listAnimals(CliContext& c, const QStringList& args) {
    CollectionFilter filter;
    for (int i = 0; i < args.size(); ++i) {
        const QString what = i + 1 < args.size() ? args.at(i + 1) : QString();
        // Only "--hide WHAT" pairs are read, and a --hide after the filter already has text is
        // refused. A --hide with no value leaves what empty and falls to the last refusal.
        if (args.at(i) != QLatin1String("--hide") || !filter.filterText().isEmpty())
            return c.refuse(QStringLiteral("usage: animal list [--hide sold|deceased|inactive] (one at most, as the "
                                           "View menu allows)"));
        if (what == QLatin1String("sold"))
            filter.click(CollectionFilter::HideSold);
        else if (what == QLatin1String("deceased"))
            filter.click(CollectionFilter::HideDeceased);
        else if (what == QLatin1String("inactive"))
            filter.click(CollectionFilter::HideInactives);
        else
            return c.refuse(QStringLiteral("--hide takes sold, deceased or inactive."));
        // Skips the value just read.
        ++i;
    }
    auto s = c.openSession();
    store::Table master(s->db(), QStringLiteral("Master.db"));
    // Without a filter, every Master row is listed.
    if (!filter.filterText().isEmpty())
        master.setFilter(filter.filterText());
    // The positions are looked up once. Each row prints ID, name, species and sex, separated by
    // tabs.
    const int id = master.fieldIndex(QStringLiteral("Id"));
    const int name = master.fieldIndex(QStringLiteral("Name"));
    const int species = master.fieldIndex(QStringLiteral("Species"));
    const int sex = master.fieldIndex(QStringLiteral("Sex"));
    for (master.first(); !master.eof(); master.next())
        c.out << master.asText(id) << '\t' << master.asText(name) << '\t' << master.asText(species) << '\t'
              << master.asText(sex) << '\n';
    c.out.flush();
    return 0;
}

// Questions after the command are answered by its own --yes, as by the one before it.
struct Answering {
    bool ok;
    QStringList positional;
};
Answering splitYes(QStringList args) {
    // removeAll drops every --yes, so its position and any repeats do not matter.
    const bool yes = args.removeAll(QStringLiteral("--yes")) > 0;
    return {yes, args};
}

bool animalExists(app::Session& s, const QString& id) {
    // An empty ID is false without a query. A missing row gives an invalid scalar.
    return !id.isEmpty() &&
           s.db().scalar(QStringLiteral("SELECT 1 FROM master WHERE Id = ? LIMIT 1"), {id}).isValid();
}

int renameAnimal(CliContext& c, const QStringList& args) {
    const Answering a = splitYes(args);
    if (a.positional.size() != 2)
        return c.refuse(QStringLiteral("usage: animal rename OLD NEW [--yes]"));
    const QString oldId = a.positional.at(0);
    const QString newId = a.positional.at(1);
    auto s = c.openSession();
    if (!animalExists(*s, oldId))
        return c.refuse(QStringLiteral("No animal has the ID %1.").arg(oldId));
    // With --yes, the questions go to a CliPrompter made with true instead of the context's
    // prompter.
    CliPrompter yesPrompter(c.out, c.err, true);
    app::Prompter& prompter = a.ok ? static_cast<app::Prompter&>(yesPrompter) : c.prompter;
    records::AnimalIdChange change(*s, prompter);
    // Refused unless begin accepts the old ID and offer reports Changed.
    if (!change.begin(oldId) || change.offer(newId) != records::AnimalIdChange::Outcome::Changed)
        return c.refuse(QStringLiteral("Nothing changed."));
    return 0;
}

int deleteAnimal(CliContext& c, const QStringList& args) {
    const Answering a = splitYes(args);
    if (a.positional.size() != 1)
        return c.refuse(QStringLiteral("usage: animal delete ID [--yes]"));
    const QString id = a.positional.first();
    auto s = c.openSession();
    if (!animalExists(*s, id))
        return c.refuse(QStringLiteral("No animal has the ID %1.").arg(id));
    CliPrompter yesPrompter(c.out, c.err, true);
    app::Prompter& prompter = a.ok ? static_cast<app::Prompter&>(yesPrompter) : c.prompter;
    // A false result from the deletion refuses with "Nothing changed.".
    if (!records::AnimalDeletion(*s, prompter).run(id))
        return c.refuse(QStringLiteral("Nothing changed."));
    return 0;
}

} // namespace

// animal add|show|list|rename|delete: the animal record from the command line, through the main window's core.
int animalCommand(CliContext& c) {
    // value(0) is empty when no subcommand is given, which leads to the final refusal.
    const QString sub = c.args.value(0);
    const QStringList rest = c.args.mid(1);
    if (sub == QLatin1String("add"))
        return addAnimal(c, rest);
    if (sub == QLatin1String("show"))
        return showAnimal(c, rest);
    if (sub == QLatin1String("list"))
        return listAnimals(c, rest);
    if (sub == QLatin1String("rename"))
        return renameAnimal(c, rest);
    if (sub == QLatin1String("delete"))
        return deleteAnimal(c, rest);
    return c.refuse(QStringLiteral("animal takes add, show, list, rename or delete."));
}

} // namespace tovan::cli
