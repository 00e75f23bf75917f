#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace tovan::reports {

// A long-lived report job: the loaded report and the settings kept from one run to the next.
// The formula, the parameter prompt values, the export name and the title belong to the loaded
// report and go with it; the printer, orientation, output and window state stay until a run sets
// them.
class ReportJob {
public:
    enum class Orientation { Default, Portrait, Landscape };
    enum class Output { Preview, Printer };

    // maximised: how its preview window opens.
    explicit ReportJob(QString name, bool maximised = false) : m_name(std::move(name)), m_maximised(maximised) {}
    ReportJob(const ReportJob&) = delete;
    ReportJob& operator=(const ReportJob&) = delete;

    QString name() const { return m_name; }

    // The report file (full path); empty when none is loaded.
    QString reportFile() const { return m_reportFile; }
    // Names the report to run. The engine reads the file at every run, so a job prepared at
    // start-up with a missing file says so only when it is run, and an edited file is seen.
    void load(const QString& fullPath);
    void close() { load(QString()); }

    QStringList formula() const { return m_formula; }
    void clearFormula() { m_formula.clear(); }
    void appendFormula(const QString& line) { m_formula << line; }

    // Prompt values per parameter index, offered as the choices of that parameter's prompt.
    QMap<int, QStringList> promptValues() const { return m_promptValues; }
    void setPromptValues(int index, const QStringList& values) { m_promptValues[index] = values; }

    QString printerName() const { return m_printer; }
    void setPrinterName(const QString& name) { m_printer = name; }
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation o) { m_orientation = o; }
    Output output() const { return m_output; }
    void setOutput(Output o) { m_output = o; }
    QString exportName() const { return m_exportName; }
    void setExportName(const QString& name) { m_exportName = name; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    bool maximised() const { return m_maximised; }

private:
    QString m_name;
    QString m_reportFile;
    QStringList m_formula;
    QMap<int, QStringList> m_promptValues;
    QString m_printer;
    Orientation m_orientation = Orientation::Default;
    Output m_output = Output::Preview;
    QString m_exportName;
    QString m_title;
    bool m_maximised;
};

} // namespace tovan::reports
