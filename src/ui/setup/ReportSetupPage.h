#pragma once

#include "setup/ReportSettings.h"

#include <QWidget>

class QComboBox;
class QTableWidget;

namespace tovan::app {
class Prompter;
}
namespace tovan::reports {
class PrinterService;
}

namespace tovan::ui {

// "Report Setup": this computer's printer settings of each report group. Choosing a printer,
// orientation or preview stores it at once.
class ReportSetupPage : public QWidget {
    Q_OBJECT

public:
    ReportSetupPage(setup::ReportSettings settings, const QString& computer, const reports::PrinterService* printers,
                    app::Prompter& prompter, QWidget* parent = nullptr);

    static QString noPrinterText();
    // "orPortrait" -> "Portrait", "orLandscape" -> "Landscape".
    static QString orientationCaption(const QString& stored);

private:
    void reload();
    void showChoices();
    void choose(setup::ReportSettings::Choice choice, QComboBox* box, int at);
    QComboBox* choiceBox(const QString& name, setup::ReportSettings::Choice choice);

    setup::ReportSettings m_settings;
    QString m_computer;
    QStringList m_printers;
    app::Prompter& m_prompter;
    QList<setup::ReportSettings::Row> m_rows;
    QTableWidget* m_grid;
    QComboBox* m_printer;
    QComboBox* m_orientation;
    QComboBox* m_preview;
};

} // namespace tovan::ui
