/*
 * Builds check boxes and paired radio buttons that each stand for a flag file, named by the
 * control's objectName plus ".ini". A click writes or removes that file in the program folder
 * through SettingsFiles at once, and then every flag control is redrawn from the files. The hide
 * financial box reaches the row only through writeTo on OK. The units boxes write their field into
 * the row as soon as a unit is chosen. Feeder tracking is only signalled upward, for the dialog to
 * put into hh.ini.
 */
#include "SystemOptionsPage.h"

#include "app/Prompter.h"
#include "app/SettingsFiles.h"
#include "setup/UserSetupRow.h"
#include "store/StoreError.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {
using Where = app::SettingsFiles::Where;
// For example, a control named "acolor" maps to "acolor.ini".
QString fileOf(const QAbstractButton* control) { return control->objectName() + QStringLiteral(".ini"); }
} // namespace

SystemOptionsPage::SystemOptionsPage(setup::UserSetupRow& row, const app::SettingsFiles& files,
                                     app::Prompter& prompter, bool feederTracking, QWidget* parent)
    : QWidget(parent), m_row(row), m_files(files), m_prompter(prompter) {
    setObjectName(QStringLiteral("systemOptionsTab"));
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    columns->addLayout(left, 3);

    auto* feeder = new QCheckBox(QStringLiteral("Use Feeder Inventory Tracking."), this);
    feeder->setObjectName(QStringLiteral("feederTracking"));
    // Starts from the hh.ini value passed in; the page never writes it.
    feeder->setChecked(feederTracking);
    connect(feeder, &QCheckBox::clicked, this, &SystemOptionsPage::feederTrackingClicked);
    left->addWidget(feeder);
    m_hideFinancial = new QCheckBox(QStringLiteral("Hide Financial Edits"), this);
    // Named after its row flag, but not in m_flags, so no flag file is written for it.
    m_hideFinancial->setObjectName(QStringLiteral("Hidefinancial"));
    m_hideFinancial->setChecked(row.flag(QStringLiteral("Hidefinancial")));
    left->addWidget(m_hideFinancial);
    left->addWidget(flagBox(QStringLiteral("Use Colors In Activity Grid"), QStringLiteral("acolor.ini")));
    left->addWidget(flagBox(QStringLiteral("Auto Backup"), QStringLiteral("backup.ini")));
    left->addWidget(flagBox(QStringLiteral("Backup Reminder"), QStringLiteral("backupremind.ini")));
    left->addWidget(flagBox(QStringLiteral("Use Record Date Dialog at Startup."), QStringLiteral("usedate.ini")));
    left->addWidget(flagBox(QStringLiteral("Default to Activity Tab on Startup."), QStringLiteral("atab.ini")));
    left->addWidget(flagBox(QStringLiteral("Hide Splash Screen at Startup."), QStringLiteral("splash.ini")));
    left->addWidget(
        flagBox(QStringLiteral("Auto Print Clutch Label on Clutch Activity."), QStringLiteral("printclutch.ini")));
    left->addWidget(flagBox(QStringLiteral("Auto Print Barcode Labels After Tracking Generation."),
                            QStringLiteral("autoprintgentrack.ini")));
    left->addStretch();

    auto* right = new QVBoxLayout;
    columns->addLayout(right, 2);
    right->addWidget(choiceGroup(QStringLiteral("Default card format for Cage Card button"),
                                 {{QStringLiteral("4x6 Card"), QStringLiteral("4x6.ini")},
                                  {QStringLiteral("5x7 Card"), QStringLiteral("5x7.ini")}}));
    right->addWidget(choiceGroup(
        QStringLiteral("Default Label Format"),
        {{QStringLiteral("2.25 Inch x 1.25 Inch"), QStringLiteral("labelstandard.ini")},
         {QStringLiteral("3 Inch x 1 Inch (Freedom Breeder Rack Style)"), QStringLiteral("labelfreedom.ini")}}));
    auto* units = new QGroupBox(this);
    auto* unitsForm = new QFormLayout(units);
    unitsForm->addRow(QStringLiteral("Units of Length:"),
                      unitsBox(QStringLiteral("lengthUnits"), QStringLiteral("Lengthunits"),
                               {QStringLiteral("CM"), QStringLiteral("Feet"), QStringLiteral("Inches"),
                                QStringLiteral("Meters")}));
    unitsForm->addRow(QStringLiteral("Units of Weight:"),
                      unitsBox(QStringLiteral("weightUnits"), QStringLiteral("Weightunits"),
                               {QStringLiteral("Grams"), QStringLiteral("KG"), QStringLiteral("Oz"),
                                QStringLiteral("Pounds")}));
    right->addWidget(units);
    right->addStretch();
    showFlags();
}

// Only the hide financial flag is written here; the other options are stored as they are changed.
void SystemOptionsPage::writeTo(setup::UserSetupRow& row) const {
    row.setFlag(QStringLiteral("Hidefinancial"), m_hideFinancial->isChecked());
}

// chopped(4) drops ".ini" from the name; for example, "backup.ini" becomes the control name
// "backup".
QCheckBox* SystemOptionsPage::flagBox(const QString& caption, const QString& file) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(file.chopped(4));
    connect(box, &QCheckBox::clicked, this, [this, box](bool on) { flagClicked(box, on); });
    m_flags << box;
    return box;
}

// Each pair sits in an exclusive QButtonGroup. A click always sets its own file to on, because
// clicking a radio never unchecks it.
QWidget* SystemOptionsPage::choiceGroup(const QString& title, const QList<std::pair<QString, QString>>& items) {
    auto* group = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(group);
    for (const auto& [caption, file] : items) {
        auto* radio = new QRadioButton(caption, group);
        radio->setObjectName(file.chopped(4));
        buttons->addButton(radio);
        connect(radio, &QRadioButton::clicked, this, [this, radio] { flagClicked(radio, true); });
        layout->addWidget(radio);
        m_flags << radio;
    }
    return group;
}

// The units are not shown as stored: choosing one writes its text into the field.
QComboBox* SystemOptionsPage::unitsBox(const QString& name, const QString& field, const QStringList& units) {
    // With no current item the box shows the stored text as its placeholder, so a stored value
    // outside the list still shows.
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->addItems(units);
    box->setCurrentIndex(-1);
    box->setPlaceholderText(m_row.text(field));
    // activated fires on every user choice, even choosing the shown unit again, and never when the
    // index is changed in code.
    connect(box, &QComboBox::activated, this, [this, box, field](int at) {
        try {
            m_row.setText(field, box->itemText(at));
        } catch (const std::exception& e) {
            m_prompter.warning(store::errorText(e));
        }
    });
    return box;
}

// The redraw runs even after a failed write, so the control falls back to what the file really
// says.
void SystemOptionsPage::flagClicked(QAbstractButton* control, bool on) {
    try {
        m_files.setFlag(Where::Program, fileOf(control), on);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
    showFlags();
    // isChecked is read after the redraw, so the signal reports the file's state rather than the
    // click.
    if (control->objectName() == QLatin1String("acolor"))
        emit activityColoursSwitched(control->isChecked());
}

// Also called by the dialog on its first show, to pick up files changed after the page was built.
void SystemOptionsPage::showFlags() {
    for (QAbstractButton* control : std::as_const(m_flags)) {
        const QSignalBlocker block(control);
        QButtonGroup* group = control->group();
        // A choice stays free while no file of its pair is there.
        if (group)
            group->setExclusive(false);
        control->setChecked(m_files.flag(Where::Program, fileOf(control)));
        if (group)
            group->setExclusive(true);
    }
    // With neither card file the cage card button prints 4x6 cards.
    auto* card4x6 = findChild<QAbstractButton*>(QStringLiteral("4x6"));
    auto* card5x7 = findChild<QAbstractButton*>(QStringLiteral("5x7"));
    // This only changes the control; no 4x6 file is written.
    if (card4x6 && card5x7 && !card4x6->isChecked() && !card5x7->isChecked()) {
        const QSignalBlocker block(card4x6);
        card4x6->setChecked(true);
    }
}

} // namespace tovan::ui
