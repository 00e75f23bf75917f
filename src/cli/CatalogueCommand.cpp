/*
 * Lists the commands of the Reports and BarCodes menus, or runs one of them without a screen and
 * writes its pages to a PDF. catalogueCommand parses and checks every argument before it opens a
 * session, looks up the animal given with --id, and builds the request: a BarCodes entry gets one
 * on a job of its own, a pick list gets one from the pick-list printer, and anything else gets the
 * catalogue's own request. PdfOutputs is then set as the report runner's outputs for the length of
 * the run and taken off again afterwards. A preview and a print both land in the same PDF.
 * Parameter prompts are answered from the --param values, and a refusal is kept for the command to
 * print.
 */
#include "CliContext.h"
#include "ParameterArgs.h"

#include "feeding/PickListPrint.h"
#include "reports/PrinterService.h"
#include "reports/engine/RenderedReport.h"
#include "reports/run/ReportCatalogue.h"
#include "reports/run/ReportCatalogueMenus.h"
#include "reports/run/ReportJob.h"
#include "reports/run/ReportRunner.h"
#include "reports/run/RunOutputs.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace tovan::cli {

namespace {

// Where a catalogue run's pages go without a screen: a preview and a printer both write the PDF,
// and the prompts are answered by the --param values given.
class PdfOutputs : public reports::RunOutputs, public reports::PrinterService {
public:
    // The prompter is held by reference, so it must outlive this object. The --param pairs are
    // kept in command-line order.
    PdfOutputs(app::Prompter& prompter, QString pdf, QList<std::pair<int, QString>> params)
        : m_prompter(prompter), m_pdf(std::move(pdf)), m_params(std::move(params)) {}

    app::Prompter& prompter() override { return m_prompter; }
    std::optional<QMap<int, reports::ParameterValue>> askParameters(const QString&,
                                                                     const QList<reports::ParameterPrompt>& prompts) override;
    void preview(const reports::RenderedReport& report, const reports::PreviewSettings&) override { write(report); }
    reports::PrinterService& printer() override { return *this; }
    void setBusy(bool) override {}

    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    void print(const reports::RenderedReport& report, const QString&) override { write(report); }

    qsizetype pages = -1; // written; -1 while nothing was
    QString refusal;      // why the prompts were not answered

private:
    // A preview and a print both call this. If a run does both, the file is written twice, and
    // pages holds the count of the last write.
    void write(const reports::RenderedReport& report) {
        reports::writePdf(report, m_pdf);
        pages = report.pages.size();
    }

    app::Prompter& m_prompter;
    QString m_pdf;
    // Pairs of (parameter index, text value) as given. The same index may appear more than once,
    // one pair per value of a list parameter.
    QList<std::pair<int, QString>> m_params;
};

// Every prompt needs a value; a value outside a prompt's choice list is refused as the prompt
// offers none other.
std::optional<QMap<int, reports::ParameterValue>> PdfOutputs::askParameters(
    const QString&, const QList<reports::ParameterPrompt>& prompts) {
    // Each prompt gathers every pair with its index. A pair whose index matches no prompt is never
    // read. The first problem stops the whole answer with refusal set, and catalogueCommand prints
    // that refusal after the run.
    QMap<int, reports::ParameterValue> answers;
    for (const reports::ParameterPrompt& p : prompts) {
        for (const auto& [index, value] : m_params) {
            if (index != p.paramDef.index)
                continue;
            // The choice check applies only to a Text prompt that has choices. A prompt of any
            // other kind passes its value straight to parameterValue, which is handed refusal for
            // its own message.
            if (!p.choices.isEmpty() && p.paramDef.kind == reports::ParameterDefinition::Kind::Text &&
                !p.choices.contains(value)) {
                refusal = QStringLiteral("%1 is not one of the choices of parameter %2 ({?%3}).")
                              .arg(value)
                              .arg(index)
                              .arg(p.paramDef.name);
                return std::nullopt;
            }
            const auto v = parameterValue(p.paramDef, value, refusal);
            if (!v)
                return std::nullopt;
            // A repeated index adds its values to the earlier answer. For example, --param 0=A
            // --param 0=B gives parameter 0 the values A then B.
            if (answers.contains(index))
                answers[index].values += v->values;
            else
                answers.insert(index, *v);
        }
        if (!answers.contains(p.paramDef.index)) {
            refusal = QStringLiteral("Give parameter %1 ({?%2}, \"%3\"): --param %1=VALUE.")
                          .arg(p.paramDef.index)
                          .arg(p.paramDef.name, p.paramDef.prompt);
            // At most 20 choices are listed. With 25 choices, the first 20 are shown, followed by
            // ", ...".
            if (!p.choices.isEmpty())
                refusal += QStringLiteral(" Choices: ") + p.choices.mid(0, 20).join(QStringLiteral(", ")) +
                           (p.choices.size() > 20 ? QStringLiteral(", ...") : QString());
            return std::nullopt;
        }
    }
    return answers;
}

// Prints one line per entry: the menu, a slash, the entry's path, a tab, and its files joined by "
// | ". A file not found under the base folder is marked " (missing)", and an entry that needs an
// animal ends with a tab and --id.
void list(CliContext& c, const app::Folders& folders) {
    namespace M = reports::ReportCatalogueMenus;
    const auto print = [&](const QString& menu, const reports::ReportCatalogueEntry& e) {
        QStringList files;
        for (const QString& f : e.files)
            files << (QFileInfo::exists(folders.baseFile(f)) ? f : f + QStringLiteral(" (missing)"));
        c.out << menu << '/' << M::path(e) << '\t' << files.join(QStringLiteral(" | "))
              << (e.needsAnimal ? QStringLiteral("\t--id") : QString()) << '\n';
    };
    for (const reports::ReportCatalogueEntry& e : M::reports())
        print(QStringLiteral("Reports"), e);
    for (const reports::ReportCatalogueEntry& e : M::barcodes())
        print(QStringLiteral("BarCodes"), e);
    // The lines end in '\n' rather than Qt::endl, so the stream is flushed once here.
    c.out.flush();
}

// The pick lists build feedpick.db in their run; the future one for the date given.
std::optional<reports::ReportRequest> pickList(app::Session& s, const QString& name, const QDate& date) {
    // Any other name gives nullopt, as does the future list without a valid date, and the caller
    // then falls back to the catalogue's request. Today and Problem use the current time; Future
    // uses midnight of the date given.
    if (name == QLatin1String("FeederPickList1"))
        return feeding::PickListPrint::request(s, feeding::PickListKind::Today, QDateTime::currentDateTime());
    if (name == QLatin1String("ProblemFeederPickList1"))
        return feeding::PickListPrint::request(s, feeding::PickListKind::Problem, QDateTime::currentDateTime());
    if (name == QLatin1String("FutureDatePickList1") && date.isValid())
        return feeding::PickListPrint::request(s, feeding::PickListKind::Future, QDateTime(date, QTime(0, 0)));
    return std::nullopt;
}

} // namespace

// catalogue: every command of the Reports and BarCodes menus with its file; catalogue run COMMAND
// runs the command's own request for the animal given, as the menu does.
int catalogueCommand(CliContext& c) {
    // With no arguments, the command only lists the entries, though it still opens a session to
    // reach the base folder.
    if (c.args.isEmpty()) {
        auto session = c.openSession();
        list(c, session->folders());
        return 0;
    }
    if (c.args.first() != QLatin1String("run") || c.args.size() < 2)
        return c.refuse(QStringLiteral("usage: catalogue | catalogue run \"COMMAND\" [--id ID] [--param I=V]... "
                                       "[--date YYYY-MM-DD] --pdf OUT"));
    const QString command = c.args.at(1);
    QString id, pdf;
    QDate date;
    QList<std::pair<int, QString>> params;
    // An option given last, with no value after it, fails hasValue and is refused as not
    // understood.
    for (int i = 2; i < c.args.size(); ++i) {
        const QString& arg = c.args.at(i);
        const bool hasValue = i + 1 < c.args.size();
        if (arg == QLatin1String("--id") && hasValue) {
            id = c.args.at(++i);
        } else if (arg == QLatin1String("--pdf") && hasValue) {
            pdf = c.args.at(++i);
        } else if (arg == QLatin1String("--date") && hasValue) {
            date = QDate::fromString(c.args.at(++i), Qt::ISODate);
            if (!date.isValid())
                return c.refuse(QStringLiteral("--date takes yyyy-mm-dd."));
        } else if (arg == QLatin1String("--param") && hasValue) {
            const auto p = parameterArg(c.args.at(++i));
            if (!p)
                return c.refuse(QStringLiteral("--param takes INDEX=VALUE, such as 0=Feed or 0=2024-01-01..2024-06-30."));
            params << *p;
        } else {
            return c.refuse(QStringLiteral("Not understood: %1").arg(arg));
        }
    }
    const reports::ReportCatalogueEntry* entry = reports::ReportCatalogueMenus::find(command);
    if (!entry)
        return c.refuse(QStringLiteral("There is no command \"%1\": tovan-cli catalogue lists them.").arg(command));
    // These checks come after parsing, so options may appear in any order, and a refusal happens
    // before any session is opened.
    if (pdf.isEmpty())
        return c.refuse(QStringLiteral("Name the PDF file to write: --pdf OUT."));
    if (entry->name == QLatin1String("FutureDatePickList1") && !date.isValid())
        return c.refuse(QStringLiteral("The future pick list needs its date: --date YYYY-MM-DD."));

    auto session = c.openSession();
    reports::AnimalShown animal;
    if (!id.isEmpty()) {
        // Only the Id, Sex and Species columns of the master row are taken for the animal shown.
        const QList<QVariantList> rows =
            session->db().rows(QStringLiteral("SELECT Id, Sex, Species FROM master WHERE Id = ?"), {id});
        if (rows.isEmpty())
            return c.refuse(QStringLiteral("There is no animal %1.").arg(id));
        animal = {rows.first().value(0).toString(), rows.first().value(1).toString(), rows.first().value(2).toString()};
    }
    if (entry->needsAnimal && animal.id.isEmpty())
        return c.refuse(QStringLiteral("\"%1\" works on the animal shown: name it with --id ID.").arg(command));

    reports::ReportCatalogue catalogue(session->reportJobs(), session->files());
    // The BarCodes menu runs on the job of the window it hangs from: one of its own here.
    reports::ReportJob labelsJob(QStringLiteral("Crpescan"));
    std::optional<reports::ReportRequest> request;
    const auto& labels = reports::ReportCatalogueMenus::barcodes();
    // Membership is tested by address, so the entry counts as a BarCodes one only when find
    // returned a pointer into the very list that barcodes() returns.
    if (std::any_of(labels.begin(), labels.end(), [entry](const auto& e) { return &e == entry; }))
        request = reports::ReportCatalogue::barcodeRequest(*entry, labelsJob);
    else
        request = pickList(*session, entry->name, date);
    // Used when the entry is neither a BarCodes entry nor one of the pick lists that pickList
    // serves.
    if (!request)
        request = catalogue.request(*entry, animal, session->db(), c.prompter);
    if (!request)
        return 1; // refused with its message ("Please select a Male to report on.")

    PdfOutputs outputs(c.prompter, pdf, params);
    // outputs is a local object, so it is detached right after the run and the runner keeps no
    // pointer to it.
    session->reportRunner().setOutputs(&outputs);
    const auto outcome = session->reportRunner().run(*request);
    session->reportRunner().setOutputs(nullptr);
    // A parameter refusal is checked before the outcome, so its message is printed instead of the
    // runner's.
    if (!outputs.refusal.isEmpty())
        return c.refuse(outputs.refusal);
    // A pages count of -1 means nothing was previewed or printed, which counts as a failure even
    // when the outcome is Done.
    if (outcome != reports::ReportRunner::Outcome::Done || outputs.pages < 0)
        return 1; // the runner printed why
    c.out << QStringLiteral("Wrote %1 page(s) to %2").arg(outputs.pages).arg(QDir::toNativeSeparators(pdf)) << Qt::endl;
    return 0;
}

} // namespace tovan::cli
