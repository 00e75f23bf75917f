/*
 * Builds the header strip that sits above the animal's tabs. The first two grid rows hold the ID,
 * name, code and inactive fields, each with a caption above it. The third row holds the navigation
 * buttons, the red scanning box and a progress bar that starts hidden. The ID, name and inactive
 * widgets are bound to record fields through the FieldBinder, while the read-only code field
 * changes only through showCode. After construction the window gives the barcode button its action
 * and enables the ID box while it waits for a typed ID. It also listens to idLeft, which carries
 * the ID text whenever editing of the ID field finishes.
 */
#include "RecordHeader.h"

#include "records/FieldBinder.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

namespace tovan::ui {

namespace {

// The buddy ties the label to its field, so a mnemonic in the caption text would move focus to
// that field.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

RecordHeader::RecordHeader(FieldBinder& binder, const Navigator& navigator, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("recordHeader"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    // The binder enables its widgets whenever there is a record; the box around the ID field
    // keeps it disabled except while a typed ID is awaited.
    m_idBox = new QWidget(this);
    m_idBox->setObjectName(QStringLiteral("idBox"));
    auto* idLayout = new QHBoxLayout(m_idBox);
    idLayout->setContentsMargins(0, 0, 0, 0);
    m_id = new QLineEdit(m_idBox);
    m_id->setObjectName(QStringLiteral("Id"));
    m_id->setMinimumWidth(170);
    idLayout->addWidget(m_id);
    m_idBox->setEnabled(false);
    binder.bindText(m_id, QStringLiteral("Id"));
    // editingFinished fires on Return or when focus leaves the field, so the window gets the typed
    // ID on either.
    connect(m_id, &QLineEdit::editingFinished, this, [this] { emit idLeft(m_id->text()); });

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Name"));
    m_name->setMinimumWidth(220);
    binder.bindText(m_name, QStringLiteral("Name"));

    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("Code"));
    m_code->setReadOnly(true);
    // ClickFocus keeps Tab from stopping on this read-only field while a click can still select
    // and copy its text.
    m_code->setFocusPolicy(Qt::ClickFocus);
    m_code->setFixedWidth(120);

    auto* inactive = new QCheckBox(QStringLiteral("Inactive Record"), this);
    inactive->setObjectName(QStringLiteral("Inactive"));
    binder.bindCheck(inactive, QStringLiteral("Inactive"));

    // Captions above their fields; the animal's ID and name a little larger than the rest.
    QFont identity = m_id->font();
    // The identity fields get a font 15% larger than the default, so a 9-point font becomes 10.35
    // points, and it is bold.
    identity.setPointSizeF(identity.pointSizeF() * 1.15);
    identity.setBold(true);
    m_id->setFont(identity);
    m_name->setFont(identity);
    m_code->setFont(identity);
    grid->addWidget(caption(QStringLiteral("Id"), m_id, this), 0, 0);
    grid->addWidget(m_idBox, 1, 0);
    grid->addWidget(caption(QStringLiteral("Name"), m_name, this), 0, 1);
    grid->addWidget(m_name, 1, 1);
    // The barcode button beside the code prints the animal's label; the window gives it its command.
    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(2);
    codeRow->addWidget(m_code);
    m_barcode = new QToolButton(this);
    m_barcode->setObjectName(QStringLiteral("barcodebtn"));
    m_barcode->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_barcode->setFocusPolicy(Qt::NoFocus);
    // Stays disabled until setBarcodeCommand gives it an action; from then on it follows that
    // action's state.
    m_barcode->setEnabled(false);
    codeRow->addWidget(m_barcode);
    grid->addWidget(caption(QStringLiteral("Code"), m_code, this), 0, 2);
    grid->addLayout(codeRow, 1, 2);
    grid->addWidget(inactive, 1, 3);

    auto* nav = new QWidget(this);
    nav->setObjectName(QStringLiteral("DBNavigator1"));
    auto* navRow = new QHBoxLayout(nav);
    navRow->setContentsMargins(0, 0, 0, 0);
    navRow->setSpacing(2);
    // Each navigator action is paired with the object name of its button. Because the buttons use
    // the actions as their default actions, they enable and disable along with them. NoFocus
    // leaves keyboard focus in whatever field is being edited.
    const std::pair<QAction*, const char*> moves[] = {{navigator.first, "navFirst"},
                                                      {navigator.prior, "navPrior"},
                                                      {navigator.next, "navNext"},
                                                      {navigator.last, "navLast"},
                                                      {navigator.refresh, "navRefresh"}};
    for (const auto& [action, name] : moves) {
        auto* b = new QToolButton(nav);
        b->setObjectName(QLatin1String(name));
        b->setDefaultAction(action);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus);
        navRow->addWidget(b);
    }

    // Live scanning types into this box; the window's live scanning empties it when entered.
    m_scan = new QLineEdit(QStringLiteral("Scanning Box"), this);
    m_scan->setObjectName(QStringLiteral("scanfind"));
    m_scan->setMinimumHeight(26);
    m_scan->setMaximumWidth(280);
    m_scan->setStyleSheet(
        QStringLiteral("QLineEdit { background: #d32f2f; color: white; font-weight: bold;"
                       " border: 1px solid #8e1b1b; border-radius: 2px; padding: 1px 4px; }"));

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->setTextVisible(true);
    // Hidden from the start; this class has no code that shows it again.
    m_gauge->hide();

    grid->addWidget(nav, 2, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_scan, 2, 1);
    grid->addWidget(m_gauge, 2, 2, 1, 2);
    // Column 1, holding the name and the scanning box, takes the spare width, and the empty row 3
    // takes the spare height, so the three rows stay packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowMinimumHeight(2, 30);
    grid->setRowStretch(3, 1);
}

void RecordHeader::setBarcodeCommand(QAction* command) {
    m_barcode->setDefaultAction(command);
}

void RecordHeader::showCode(const QString& code) {
    m_code->setText(code);
}

void RecordHeader::setIdEnabled(bool enabled) {
    // A disabled box also disables the ID field inside it, whatever state the binder gives that
    // field.
    m_idBox->setEnabled(enabled);
}

} // namespace tovan::ui
