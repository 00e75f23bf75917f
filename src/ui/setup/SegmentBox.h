#pragma once

#include "setup/HatchlingSegment.h"

#include <QGroupBox>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace tovan::app {
class Prompter;
}

namespace tovan::ui {

// The controls of one hatchling ID segment. Every click or typed text goes through the
// segment's rules and the controls then show the segment again.
class SegmentBox : public QGroupBox {
    Q_OBJECT

public:
    SegmentBox(int number, app::Prompter& prompter, QWidget* parent = nullptr);

    void setSegment(const setup::HatchlingSegment& segment);
    const setup::HatchlingSegment& segment() const { return m_segment; }

private:
    QCheckBox* box(const char* what, const QString& caption);
    QLineEdit* line(const char* what);
    void apply(const std::function<void(setup::HatchlingSegment&)>& rule);
    void showSegment();

    int m_number;
    app::Prompter& m_prompter;
    setup::HatchlingSegment m_segment;
    QCheckBox* m_numeric;
    QCheckBox* m_auto;
    QCheckBox* m_year;
    QCheckBox* m_alpha;
    QCheckBox* m_prompt;
    QLineEdit* m_value;
    QLineEdit* m_chars;
    QLineEdit* m_text;
};

} // namespace tovan::ui
