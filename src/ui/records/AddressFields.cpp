/*
 * Builds one captioned editor per text field the address book reports, plus the vendor kind check
 * boxes when the book holds vendors, and keeps them in step with the book. Each change is written
 * straight into the book through write or setFlag. When the book throws, the prompter shows the
 * message and refresh puts the stored values back. refresh fills the widgets while m_refreshing is
 * set, which stops the comments box from writing the stored text back.
 */
#include "AddressFields.h"

#include "app/Prompter.h"
#include "records/AddressBook.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <exception>

namespace tovan::ui {

// Rows follow the order of textFields(): "Comments" gets a multi-line box and every other field a
// line edit. Each widget is named after its field, so refresh finds the field's text by
// objectName.
AddressFields::AddressFields(records::AddressBook& book, app::Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_book(book), m_prompter(prompter) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const QString comments = QStringLiteral("Comments");
    int row = 0;
    for (const QString& field : records::AddressBook::textFields()) {
        auto* label = new QLabel(field, this);
        if (field == comments) {
            m_comments = new QPlainTextEdit(this);
            m_comments->setObjectName(field);
            m_comments->setTabChangesFocus(true);
            m_comments->setMaximumHeight(90);
            label->setBuddy(m_comments);
            // textChanged also fires on setPlainText, so the m_refreshing check keeps refresh from
            // writing the stored text back as if it had been typed.
            connect(m_comments, &QPlainTextEdit::textChanged, this, [this, field] {
                if (!m_refreshing)
                    write(field, m_comments->toPlainText());
            });
            grid->addWidget(label, row, 0, Qt::AlignTop);
            grid->addWidget(m_comments, row++, 1);
            continue;
        }
        auto* e = new QLineEdit(this);
        e->setObjectName(field);
        // Too long a text would be refused on saving: stop it while typing.
        if (const int w = book.width(field); w > 0)
            e->setMaxLength(w);
        label->setBuddy(e);
        // textEdited is raised only by the user, not by setText, so this connection needs no
        // m_refreshing guard.
        connect(e, &QLineEdit::textEdited, this, [this, field](const QString& text) { write(field, text); });
        grid->addWidget(label, row, 0);
        grid->addWidget(e, row++, 1);
        // m_lines is the list refresh walks; m_name is kept so nameBox can hand it out for
        // focusing a new record.
        m_lines << e;
        if (field == QLatin1String("Name"))
            m_name = e;
    }
    if (book.kind() == records::AddressBook::Kind::Vendors) {
        // The captions are matched to vendorFlags() by position.
        const QStringList captions = {QStringLiteral("Animal Vendor"), QStringLiteral("Feeder Vendor"),
                                      QStringLiteral("Caging Vendor"), QStringLiteral("Supplies Vendor")};
        const QStringList fields = records::AddressBook::vendorFlags();
        auto* boxes = new QGridLayout;
        for (int i = 0; i < fields.size(); ++i) {
            auto* box = new QCheckBox(captions.at(i), this);
            box->setObjectName(fields.at(i));
            const QString field = fields.at(i);
            connect(box, &QCheckBox::clicked, this, [this, field](bool on) {
                try {
                    m_book.setFlag(field, on);
                    emit edited();
                } catch (const std::exception& e) {
                    m_prompter.warning(QString::fromUtf8(e.what()));
                    // The box already shows the click, so refresh sets it back to the flag the
                    // book kept.
                    refresh();
                }
            });
            // Two boxes per row: index 0 goes to (0,0), 1 to (0,1), 2 to (1,0), 3 to (1,1).
            boxes->addWidget(box, i / 2, i % 2);
            m_flags << box;
        }
        grid->addLayout(boxes, row++, 1);
    }
    // The widgets show the current record as soon as they are built.
    refresh();
}

// On a refusal, refresh restores every widget, so the box shows the stored value instead of what
// was typed.
void AddressFields::write(const QString& field, const QString& text) {
    try {
        m_book.setText(field, text);
        emit edited();
    } catch (const std::exception& e) {
        m_prompter.warning(QString::fromUtf8(e.what()));
        refresh();
    }
}

void AddressFields::refresh() {
    m_refreshing = true;
    for (QLineEdit* e : std::as_const(m_lines)) {
        const QString text = m_book.text(e->objectName());
        // Only differing texts are set, so a box whose text already matches keeps its cursor.
        if (e->text() != text)
            e->setText(text);
    }
    if (const QString text = m_book.text(m_comments->objectName()); m_comments->toPlainText() != text)
        m_comments->setPlainText(text);
    for (QCheckBox* box : std::as_const(m_flags)) {
        // clicked is not raised by setChecked; the blocker also silences the box's other signals
        // while it takes the stored flag.
        const QSignalBlocker block(box);
        box->setChecked(m_book.flag(box->objectName()));
    }
    m_refreshing = false;
}

} // namespace tovan::ui
