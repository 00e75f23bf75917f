/*
 * Builds the controls of one numbered segment and keeps a copy of its HatchlingSegment in
 * m_segment. Every click or typed text is handed to the segment through apply, which runs one rule
 * on m_segment and then redraws all controls with showSegment, so the controls show what the rules
 * left rather than what was clicked. setSegment replaces the copy and redraws, and segment() reads
 * it back. Control names carry the number, so segment 2's alpha box is "s2alpha".
 */
#include "SegmentBox.h"

#include "app/Prompter.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QSignalBlocker>

namespace tovan::ui {

using setup::HatchlingSegment;

// number gives the caption, the object names and which prompt caption is used; prompter reports a
// refused auto increment.
SegmentBox::SegmentBox(int number, app::Prompter& prompter, QWidget* parent)
    : QGroupBox(QStringLiteral("Segment %1").arg(number), parent), m_number(number), m_prompter(prompter) {
    // For example, segment 3 is named "segment3", so a parent can find each box by name.
    setObjectName(QStringLiteral("segment%1").arg(number));
    auto* grid = new QGridLayout(this);
    m_numeric = box("num", QStringLiteral("Numeric"));
    m_auto = box("auto", QStringLiteral("Auto increment"));
    m_year = box("year", QStringLiteral("2 digit year"));
    m_alpha = box("alpha", QStringLiteral("Alpha"));
    grid->addWidget(m_numeric, 0, 0);
    grid->addWidget(m_auto, 0, 1);
    grid->addWidget(m_year, 1, 0);
    grid->addWidget(m_alpha, 1, 1);

    auto* form = new QFormLayout;
    m_value = line("value");
    m_chars = line("chars");
    // The validator takes whole numbers from 0 to 999, so at most three digits, even though the
    // line allows up to 50 characters.
    m_chars->setValidator(new QIntValidator(0, 999, m_chars));
    m_chars->setMaximumWidth(50);
    m_text = line("text");
    form->addRow(QStringLiteral("Current Value:"), m_value);
    form->addRow(QStringLiteral("Number of Chars:"), m_chars);
    form->addRow(QStringLiteral("Segment Will Be:"), m_text);
    grid->addLayout(form, 2, 0, 1, 2);

    // Only segment 1's box is used (a review before generation); the others are kept, not shown.
    m_prompt = box("prompt", number == 1 ? QStringLiteral("Prompt with Reminder at Generation")
                                         : QStringLiteral("Prompt at Generation"));
    m_prompt->setVisible(number == 1);
    grid->addWidget(m_prompt, 3, 0, 1, 2);

    // Unchecking clears the flag directly, but checking goes through checkNumeric, and the box
    // then shows whatever numeric ends up as.
    connect(m_numeric, &QCheckBox::clicked, this, [this](bool on) {
        apply([on](HatchlingSegment& s) {
            if (on)
                s.checkNumeric();
            else
                s.numeric = false;
        });
    });
    // Today's date is taken at the moment of the click, not when the box was built.
    connect(m_year, &QCheckBox::clicked, this, [this](bool on) {
        apply([on](HatchlingSegment& s) {
            if (on)
                s.checkTwoDigitYear(QDate::currentDate());
            else
                s.twoDigitYear = false;
        });
    });
    connect(m_alpha, &QCheckBox::clicked, this, [this](bool on) {
        apply([on](HatchlingSegment& s) {
            if (on)
                s.checkAlpha();
            else
                s.alpha = false;
        });
    });
    // Auto increment has its own rule that can refuse; the redraw always follows, so the box shows
    // m_segment.autoIncrement, not the click.
    connect(m_auto, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_segment.setAutoIncrement(on))
            m_prompter.message(HatchlingSegment::notNumericMessage());
        showSegment();
    });
    connect(m_prompt, &QCheckBox::clicked, this, [this](bool on) { apply([on](HatchlingSegment& s) { s.prompt = on; }); });
    // textEdited fires only on typing, not on setText, so the setText calls in showSegment do not
    // loop back into these handlers.
    connect(m_value, &QLineEdit::textEdited, this,
            [this](const QString& t) { apply([t](HatchlingSegment& s) { s.changeValue(t); }); });
    // The character count is stored as typed, with no rule and no redraw.
    connect(m_chars, &QLineEdit::textEdited, this, [this](const QString& t) { m_segment.chars = t; });
    connect(m_text, &QLineEdit::textEdited, this,
            [this](const QString& t) { apply([t](HatchlingSegment& s) { s.changeText(t); }); });
    // The first draw shows the segment as default-constructed until setSegment is called.
    showSegment();
}

// The name is "s", then the number, then what; for example, segment 1 and "num" give "s1num". The
// box is a child of this group.
QCheckBox* SegmentBox::box(const char* what, const QString& caption) {
    auto* b = new QCheckBox(caption, this);
    b->setObjectName(QStringLiteral("s%1%2").arg(m_number).arg(QLatin1String(what)));
    return b;
}

// Named like the check boxes, and limited to 50 characters.
QLineEdit* SegmentBox::line(const char* what) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("s%1%2").arg(m_number).arg(QLatin1String(what)));
    e->setMaxLength(50);
    return e;
}

// Replaces the whole segment and redraws every control from it.
void SegmentBox::setSegment(const HatchlingSegment& segment) {
    m_segment = segment;
    showSegment();
}

// Each control handler sends its change through this one place, so a redraw always follows a rule.
void SegmentBox::apply(const std::function<void(HatchlingSegment&)>& rule) {
    rule(m_segment);
    showSegment();
}

// Check boxes are set from the segment with their signals blocked while each is set. Text boxes
// are set only where their text differs.
void SegmentBox::showSegment() {
    for (auto [control, on] : {std::pair{m_numeric, m_segment.numeric}, std::pair{m_auto, m_segment.autoIncrement},
                               std::pair{m_year, m_segment.twoDigitYear}, std::pair{m_alpha, m_segment.alpha},
                               std::pair{m_prompt, m_segment.prompt}}) {
        // Blocking for the duration of setChecked keeps the toggled and related signals of the box
        // from firing during the redraw.
        const QSignalBlocker block(control);
        control->setChecked(on);
    }
    // The box being typed in keeps its cursor: only boxes whose text differs are set.
    for (auto [control, text] : {std::pair{m_value, m_segment.value}, std::pair{m_chars, m_segment.chars},
                                 std::pair{m_text, m_segment.text}})
        if (control->text() != text)
            control->setText(text);
}

} // namespace tovan::ui
