/*
 * Builds the owner's address fields as line edits filled from the setup row, a logo panel and the
 * US date box. The texts go into the row only through writeTo on OK, whereas a chosen logo is put
 * into the row at once and shown again. The date box only emits usDatesClicked, for the dialog to
 * record in hh.ini.
 */
#include "UserInfoPage.h"

#include "app/CommandButton.h"
#include "app/Prompter.h"
#include "setup/UserSetupRow.h"
#include "store/StoreError.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {
// The fixed size of the logo label; images are fitted inside it less an 8 pixel margin.
constexpr QSize LogoArea(240, 160);
}

// usDates is only the starting check state of the date box.
UserInfoPage::UserInfoPage(setup::UserSetupRow& row, app::Prompter& prompter, bool usDates, QWidget* parent)
    : QWidget(parent), m_row(row), m_prompter(prompter) {
    setObjectName(QStringLiteral("userInfoTab"));
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    auto* owner = new QGroupBox(this);
    auto* form = new QFormLayout(owner);
    form->setLabelAlignment(Qt::AlignRight);
    // Each pair is a caption and a row field name. The field name becomes the edit's objectName,
    // which writeTo uses to find the field again.
    const std::pair<const char*, const char*> fields[] = {
        {"Name", "Name"},   {"Address", "Address"}, {"City", "City"},   {"State/Province", "State"},
        {"Zip", "Zip"},     {"Zip4", "Zip4"},       {"Country", "Country"}, {"Phone", "Phone"},
        {"Fax", "Fax"},     {"Email", "Email"},     {"Website", "Website"}};
    for (const auto& [caption, field] : fields) {
        auto* e = new QLineEdit(owner);
        e->setObjectName(QLatin1String(field));
        // Too long a text would be refused on OK: stop it while typing.
        const int w = row.width(QLatin1String(field));
        // A width of 0 or less puts no limit on the length.
        if (w > 0)
            e->setMaxLength(w);
        e->setText(row.text(QLatin1String(field)));
        // Putting the cursor at the start keeps the beginning of a long text in view.
        e->setCursorPosition(0);
        // Fields of width 5 or less, including those with no known width, are drawn narrow.
        if (w <= 5)
            e->setMaximumWidth(90);
        form->addRow(QLatin1String(caption), e);
        m_fields << e;
    }
    columns->addWidget(owner, 3);

    auto* logoBox = new QGroupBox(QStringLiteral("Logo"), this);
    logoBox->setObjectName(QStringLiteral("logoGroup"));
    auto* logoLayout = new QVBoxLayout(logoBox);
    m_logo = new QLabel(logoBox);
    m_logo->setObjectName(QStringLiteral("Logo"));
    m_logo->setFixedSize(LogoArea);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setFrameShape(QFrame::StyledPanel);
    m_logo->setBackgroundRole(QPalette::Base);
    m_logo->setAutoFillBackground(true);
    logoLayout->addWidget(m_logo, 0, Qt::AlignHCenter);
    QPushButton* find = commandButton(logoBox, QStringLiteral("findLogoBtn"), QStringLiteral("Find Logo Image"));
    connect(find, &QPushButton::clicked, this, &UserInfoPage::findLogo);
    logoLayout->addWidget(find, 0, Qt::AlignHCenter);
    logoLayout->addStretch();
    columns->addWidget(logoBox, 2);

    m_usDates = new QCheckBox(QStringLiteral("US Date format"), this);
    m_usDates->setObjectName(QStringLiteral("usDate"));
    m_usDates->setChecked(usDates);
    connect(m_usDates, &QCheckBox::clicked, this, &UserInfoPage::usDatesClicked);
    outer->addWidget(m_usDates);
    auto* note = new QLabel(QStringLiteral("(uncheck if you are using european date format)  Valid format is either "
                                           "mm/dd/yyyy (US) or dd/mm/yyyy"),
                            this);
    note->setObjectName(QStringLiteral("usDateNote"));
    note->setWordWrap(true);
    outer->addWidget(note);
    outer->addStretch();
    showLogo();
}

// Writes in the order of the table; the first refused field stops the rest.
void UserInfoPage::writeTo(setup::UserSetupRow& row) const {
    for (QLineEdit* e : m_fields)
        row.setText(e->objectName(), e->text());
}

// Shows "No logo" for empty bytes and "The logo cannot be shown" for bytes that do not load as a
// picture.
void UserInfoPage::showLogo() {
    QPixmap picture;
    const QByteArray bytes = m_row.logo();
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        m_logo->setPixmap({});
        m_logo->setText(bytes.isEmpty() ? QStringLiteral("No logo") : QStringLiteral("The logo cannot be shown"));
        return;
    }
    m_logo->setText({});
    // The room is 232 by 152. For example, a 464 by 152 image is scaled to 232 by 76, and a 100 by
    // 50 image stays as it is.
    const QSize room = LogoArea - QSize(8, 8);
    // A small logo is shown as it is; a large one scaled down to fit.
    if (picture.width() > room.width() || picture.height() > room.height())
        picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_logo->setPixmap(picture);
}

// A cancelled dialog changes nothing; a refused file is reported and the old logo stays shown.
void UserInfoPage::findLogo() {
    const auto file = m_prompter.openFile(QStringLiteral("Find Logo Image"), QDir::homePath(),
                                          QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)"));
    if (!file)
        return;
    try {
        m_row.setLogoFromFile(*file);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
        return;
    }
    showLogo();
}

} // namespace tovan::ui
