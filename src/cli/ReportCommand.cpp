/*
 * Renders a report definition file to a PDF from the command line. The arguments are read into a
 * file name, options and parameter pairs, and the file is resolved and loaded by the file report
 * engine. Parameters are checked against the report's own definitions, and the rendered pages are
 * written with writePdf. A ReportError raised inside the try becomes a refusal carrying its
 * message.
 */
#include "CliContext.h"
#include "ParameterArgs.h"

#include "reports/engine/FileReportEngine.h"
#include "reports/engine/ReportError.h"

#include <QDir>
#include <QFileInfo>

namespace tovan::cli {

namespace {

// FILE as given, or a bare name in the base folder's Reports folder.
QString reportPath(const QString& file, const app::Folders& folders) {
    // An existing path wins. A bare name is then tried under the base folder's Reports folder, and
    // when neither exists the name passes on unchanged so that load reports it.
    if (QFileInfo::exists(file))
        return QFileInfo(file).absoluteFilePath();
    const QString shipped = folders.baseFile(QStringLiteral("Reports/") + file);
    return QFileInfo::exists(shipped) ? shipped : file;
}

} // namespace

int reportCommand(CliContext& c) {
    QString file, pdf, title;
    QStringList selection;
    QList<QPair<int, QString>> params;
    int orientation = 0;
    const QStringList& a = c.args;
    // An option takes a value only when one follows, so a trailing --pdf falls through to the last
    // branch and is refused as not understood.
    for (int i = 0; i < a.size(); ++i) {
        const QString& arg = a.at(i);
        const bool hasValue = i + 1 < a.size();
        if (arg == QLatin1String("--pdf") && hasValue) {
            pdf = a.at(++i);
        } else if (arg == QLatin1String("--select") && hasValue) {
            selection << a.at(++i);
        } else if (arg == QLatin1String("--title") && hasValue) {
            title = a.at(++i);
        } else if (arg == QLatin1String("--orientation") && hasValue) {
            const QString o = a.at(++i);
            if (o != QLatin1String("portrait") && o != QLatin1String("landscape"))
                return c.refuse(QStringLiteral("--orientation is portrait or landscape."));
            // 0 means no orientation was given, 1 is portrait and 2 is landscape.
            orientation = o == QLatin1String("portrait") ? 1 : 2;
        } else if (arg == QLatin1String("--param") && hasValue) {
            const auto p = parameterArg(a.at(++i));
            if (!p)
                return c.refuse(QStringLiteral("--param takes INDEX=VALUE, such as 0=Feed or 1=2024-01-01..2024-06-30."));
            params.append({p->first, p->second});
        } else if (!arg.startsWith(QLatin1String("--")) && file.isEmpty()) {
            file = arg;
        } else {
            return c.refuse(QStringLiteral("Not understood: %1").arg(arg));
        }
    }
    if (file.isEmpty())
        return c.refuse(QStringLiteral("Name the report file: tovan-cli report FILE --pdf OUT."));
    if (pdf.isEmpty())
        return c.refuse(QStringLiteral("Name the PDF file to write: --pdf OUT."));

    auto session = c.openSession();
    try {
        auto engine = reports::makeFileReportEngine();
        auto report = engine->load(reportPath(file, session->folders()));
        reports::RunInput in;
        in.db = &session->db();
        in.dataFolder = session->folders().data;
        // Without --select the report keeps its own selection. Each --select becomes one formula
        // line, in the order given.
        in.ownSelection = selection.isEmpty();
        in.formulaLines = selection;
        in.title = title;
        in.orientation = orientation;
        const QList<reports::ParameterDefinition> paramDefs = report->parameters();
        // Each pair must name an index the report defines, and its value must pass parameterValue
        // for that definition; the first failure refuses the whole run.
        for (const auto& [index, value] : params) {
            const auto paramDef = std::find_if(paramDefs.begin(), paramDefs.end(),
                                           [index = index](const reports::ParameterDefinition& s) { return s.index == index; });
            if (paramDef == paramDefs.end())
                return c.refuse(QStringLiteral("The report has no parameter %1.").arg(index));
            QString why;
            // why carries parameterValue's reason on failure. A repeated parameter of any kind
            // other than text is replaced by its last value.
            const auto v = parameterValue(*paramDef, value, why);
            if (!v)
                return c.refuse(why);
            // A text parameter given twice holds both values.
            if (in.parameters.contains(index) && paramDef->kind == reports::ParameterDefinition::Kind::Text)
                in.parameters[index].values += v->values;
            else
                in.parameters[index] = *v;
        }
        const reports::RenderedReport rendered = report->render(in);
        // The PDF is written only after the whole report has rendered, and the page count printed
        // is the rendered one.
        reports::writePdf(rendered, pdf);
        c.out << QStringLiteral("Wrote %1 page(s) to %2").arg(rendered.pages.size()).arg(QDir::toNativeSeparators(pdf))
              << Qt::endl;
        return 0;
    } catch (const reports::ReportError& e) {
        return c.refuse(e.message());
    }
}

} // namespace tovan::cli
