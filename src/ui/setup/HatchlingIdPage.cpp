/*
 * Builds the Hatchling ID tab from two combo boxes, for the segment count and the delimiter, and
 * four SegmentBox editors. The combo choices go straight to data-folder files through
 * SegmentFiles. The segments are read from the setup row in load and copied back only by writeTo.
 * Choosing a count reruns enableSegments. Every file-write failure is caught and shown through the
 * prompter instead of being thrown.
 */
#include "HatchlingIdPage.h"

#include "SegmentBox.h"
#include "app/Prompter.h"
#include "app/SettingsFiles.h"
#include "setup/SegmentFiles.h"
#include "setup/UserSetupRow.h"
#include "store/StoreError.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tovan::ui {

namespace SegmentFiles = setup::SegmentFiles;

QString HatchlingIdPage::shownMessage() {
    return QStringLiteral("Hatchling ID generation segments are used in conjunction with the Hatchling Prefix and "
                          "Hatchling Number in the Species Screen.  Please make sure you have these fields populated "
                          "in the species screen.");
}

HatchlingIdPage::HatchlingIdPage(const app::SettingsFiles& files, app::Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_files(files), m_prompter(prompter) {
    setObjectName(QStringLiteral("hatchlingIdTab"));
    auto* outer = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Please NOTE: These Segments are used in conjunction with a Numeric, Auto "
                                           "increment segment assigned in the Species Screen to create a unique ID "
                                           "per hatchling, per species."),
                            this);
    note->setObjectName(QStringLiteral("segmentNote"));
    note->setWordWrap(true);
    outer->addWidget(note);

    auto* choices = new QFormLayout;
    choices->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_count = new QComboBox(this);
    m_count->setObjectName(QStringLiteral("segs"));
    m_count->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    m_count->setCurrentIndex(-1);
    m_count->setPlaceholderText(QStringLiteral("(not set)"));
    m_count->setMinimumWidth(160);
    choices->addRow(QStringLiteral("Number of Segments:"), m_count);
    m_delimiter = new QComboBox(this);
    m_delimiter->setObjectName(QStringLiteral("segsdelimit"));
    m_delimiter->addItems({QStringLiteral("-   (dash)"), QStringLiteral(".   (period)"), QStringLiteral("_  (under score)")});
    m_delimiter->setCurrentIndex(-1);
    m_delimiter->setMinimumWidth(160);
    choices->addRow(QStringLiteral("Delimiter of segments:"), m_delimiter);
    outer->addLayout(choices);
    connect(m_count, &QComboBox::activated, this, &HatchlingIdPage::chooseCount);
    connect(m_delimiter, &QComboBox::activated, this, &HatchlingIdPage::chooseDelimiter);

    auto* grid = new QGridLayout;
    for (int k = 1; k <= 4; ++k) {
        auto* box = new SegmentBox(k, prompter, this);
        // Boxes sit two to a row, so k=3 lands at row 1, column 0. Index k-1 of m_segments is
        // segment k, which load, writeTo and enableSegments all rely on.
        grid->addWidget(box, (k - 1) / 2, (k - 1) % 2);
        m_segments << box;
    }
    outer->addLayout(grid);
    outer->addStretch();
}

void HatchlingIdPage::load(setup::UserSetupRow& row) {
    const auto count = SegmentFiles::segmentCount(m_files);
    const auto delimiter = SegmentFiles::delimiterChoice(m_files);
    {
        const QSignalBlocker a(m_count), b(m_delimiter);
        // The files hold 1-based choices, so a stored count of 3 selects index 2. An empty
        // optional leaves no selection, and the placeholder shows instead.
        m_count->setCurrentIndex(count ? *count - 1 : -1);
        m_delimiter->setCurrentIndex(delimiter ? *delimiter - 1 : -1);
    }
    // A delimiter of the keeper's own is shown as it is.
    const QString ownDelimiter =
        m_files.line(app::SettingsFiles::Where::Data, QStringLiteral("segsdelimit.ini"), 0, {});
    // The placeholder is visible only while no entry is selected. It then shows the first line of
    // segsdelimit.ini, or "(none)" when that line is empty.
    m_delimiter->setPlaceholderText(ownDelimiter.isEmpty() ? QStringLiteral("(none)") : ownDelimiter);
    for (int k = 1; k <= 4; ++k)
        m_segments.at(k - 1)->setSegment(row.segment(k));
    // Runs after the segments are placed, so boxes above a loaded count start disabled.
    enableSegments();
    // A file holding something no choice shows (a delimiter of the keeper's own) is kept as it is.
    try {
        if (count)
            SegmentFiles::writeSegmentCount(m_files, *count);
        if (delimiter)
            SegmentFiles::writeDelimiterChoice(m_files, *delimiter);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
}

void HatchlingIdPage::writeTo(setup::UserSetupRow& row) const {
    for (int k = 1; k <= 4; ++k)
        row.setSegment(k, m_segments.at(k - 1)->segment());
}

void HatchlingIdPage::chooseCount(int at) {
    try {
        // The combo index is 0-based and the file holds the count itself, so picking "3" (index 2)
        // writes 3, at once and apart from OK.
        SegmentFiles::writeSegmentCount(m_files, at + 1);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
    // Runs even after a failed write, so the enabled boxes follow what the combo shows.
    enableSegments();
}

void HatchlingIdPage::chooseDelimiter(int at) {
    try {
        // The file gets the 1-based position, so picking period (index 1) writes 2, the form load
        // maps back.
        SegmentFiles::writeDelimiterChoice(m_files, at + 1);
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
}

// The segments above the number chosen take no part in an ID.
void HatchlingIdPage::enableSegments() {
    // No selection counts as 4, so every box stays usable. Choosing "2" disables boxes 3 and 4.
    const int count = m_count->currentIndex() < 0 ? 4 : m_count->currentIndex() + 1;
    for (int k = 1; k <= 4; ++k)
        m_segments.at(k - 1)->setEnabled(k <= count);
}

} // namespace tovan::ui
