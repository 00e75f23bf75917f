/*
 * Edits the web inventory folder and home page address. They are read once into m_stored, which
 * may be empty when nothing is configured, and save writes only when the typed values differ. The
 * template label follows the folder text as it changes. Choosing a template installs it into the
 * typed folder at once, before OK. The folder is shown with native separators and compared and
 * stored with forward slashes.
 */
#include "WebInventoryPage.h"

#include "app/CommandButton.h"
#include "app/Prompter.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tovan::ui {

using webinv::WebInventorySettings;

WebInventoryPage::WebInventoryPage(const app::SettingsFiles& files, app::Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_settings(files), m_prompter(prompter), m_stored(m_settings.read()) {
    setObjectName(QStringLiteral("webInventoryTab"));
    auto* outer = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Web inventory folder:"), box), 0, 0);
    // With nothing stored, both fields start empty.
    m_folder = new QLineEdit(m_stored ? QDir::toNativeSeparators(m_stored->folder) : QString(), box);
    m_folder->setObjectName(QStringLiteral("webFolder"));
    grid->addWidget(m_folder, 0, 1);
    QPushButton* browse = commandButton(box, QStringLiteral("webFolderBtn"), QStringLiteral("Choose Folder..."));
    grid->addWidget(browse, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Home page address:"), box), 1, 0);
    m_home = new QLineEdit(m_stored ? m_stored->homeAddress : QString(), box);
    m_home->setObjectName(QStringLiteral("webHome"));
    m_home->setPlaceholderText(QStringLiteral("https://www.example.com/thdinv/index.htm"));
    grid->addWidget(m_home, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Template:"), box), 2, 0);
    m_template = new QLabel(box);
    m_template->setObjectName(QStringLiteral("webTemplate"));
    m_template->setWordWrap(true);
    grid->addWidget(m_template, 2, 1);
    QPushButton* choose = commandButton(box, QStringLiteral("webTemplateBtn"), QStringLiteral("Choose Template..."));
    grid->addWidget(choose, 2, 2);
    grid->setColumnStretch(1, 1);
    outer->addWidget(box);
    auto* note = new QLabel(
        QStringLiteral("The pages are made from your template page: a web page with one line containing THDINV "
                       "(not its first line), where the program writes its lines. The template is copied into the "
                       "folder as template.htm. The folder is published on your web site as a folder named thdinv."),
        this);
    note->setObjectName(QStringLiteral("webNote"));
    note->setWordWrap(true);
    outer->addWidget(note);
    outer->addStretch();

    connect(browse, &QPushButton::clicked, this, &WebInventoryPage::pickFolder);
    connect(choose, &QPushButton::clicked, this, &WebInventoryPage::chooseTemplate);
    // textChanged fires on typing and on setText, so the label also updates after Choose Folder.
    connect(m_folder, &QLineEdit::textChanged, this, &WebInventoryPage::showTemplate);
    showTemplate();
}

// The label gives one of three states: no folder typed, no template in the folder, or the
// template's path.
void WebInventoryPage::showTemplate() {
    const QString folder = m_folder->text().trimmed();
    if (folder.isEmpty())
        m_template->setText(QStringLiteral("Choose the folder first."));
    else if (WebInventorySettings::hasTemplate(folder))
        m_template->setText(QDir::toNativeSeparators(WebInventorySettings::templatePath(folder)));
    else
        m_template->setText(QStringLiteral("No template.htm in the folder yet."));
}

// The folder dialog starts at the typed folder; if it is cancelled, the text is left as it is.
void WebInventoryPage::pickFolder() {
    if (const auto folder = m_prompter.pickFolder(QStringLiteral("Web inventory folder"), m_folder->text()))
        m_folder->setText(QDir::toNativeSeparators(*folder));
}

// The template goes into the folder now being typed, even if that folder has not been saved yet.
// The label is refreshed whether or not a file was chosen.
void WebInventoryPage::chooseTemplate() {
    const auto source = m_prompter.openFile(QStringLiteral("Template page"), m_folder->text(),
                                            QStringLiteral("Web pages (*.htm *.html);;All files (*)"));
    if (source && !source->isEmpty())
        WebInventorySettings::installTemplate(m_prompter, QDir::fromNativeSeparators(m_folder->text().trimmed()), *source);
    showTemplate();
}

// For example, with nothing stored and both fields empty, nothing is written; with a stored folder
// of "C:/web", typing "C:\web" counts as unchanged.
void WebInventoryPage::save() const {
    const WebInventorySettings::Values typed{QDir::fromNativeSeparators(m_folder->text().trimmed()),
                                             m_home->text().trimmed()};
    // Left as it was (nothing typed into an unconfigured page, or the stored values): no write.
    if (!m_stored ? typed == WebInventorySettings::Values{} : typed.folder == QDir::fromNativeSeparators(m_stored->folder) &&
                                                                   typed.homeAddress == m_stored->homeAddress)
        return;
    m_settings.write(typed);
}

} // namespace tovan::ui
