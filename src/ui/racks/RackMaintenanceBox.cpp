/*
 * Shows a rack's three chores (water change, spot clean, substrate change) as last-done labels
 * with interval and due notes, plus a hidden details panel with one interval spin box and one
 * "Mark Complete" button per chore. Index i in the three arrays is the chore value passed to
 * RackMaintenance::Chore. showRack reads the rack through RackStore and fills everything from
 * RackMaintenance::display. Interval edits and completions write through RackMaintenance and then
 * call showRack again. m_filling keeps showRack's own spin box updates from being written back.
 */
#include "RackMaintenanceBox.h"

#include "racks/RackMaintenance.h"
#include "racks/RackStore.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tovan::ui {

using racks::RackMaintenance;

RackMaintenanceBox::RackMaintenanceBox(store::Database& db, QWidget* parent)
    : QGroupBox(QStringLiteral("Rack Maint."), parent), m_db(db) {
    setObjectName(QStringLiteral("RackMaint"));
    auto* l = new QVBoxLayout(this);
    auto* values = new QFormLayout;
    // Water, spot clean, substrate: the order of RackMaintenance::Chore.
    const char* lastNames[3] = {"LastWater", "LastSpot", "LastSub"};
    const char* noteNames[3] = {"WaterNote", "SpotNote", "SubNote"};
    const QString lastCaptions[3] = {QStringLiteral("Last Water Change:"), QStringLiteral("Last Spot Clean:"),
                                     QStringLiteral("Last Substrate Change:")};
    for (int i = 0; i < 3; ++i) {
        m_last[i] = new QLabel(this);
        m_last[i]->setObjectName(QString::fromLatin1(lastNames[i]));
        QFont f = m_last[i]->font();
        f.setBold(true);
        m_last[i]->setFont(f);
        values->addRow(lastCaptions[i], m_last[i]);
        m_note[i] = new QLabel(this);
        m_note[i]->setObjectName(QString::fromLatin1(noteNames[i]));
        values->addRow(m_note[i]);
    }
    l->addLayout(values);
    auto* toggle = new QLabel(QStringLiteral("Click to show/hide Details"), this);
    toggle->setObjectName(QStringLiteral("ShowHideDetails"));
    l->addWidget(toggle);

    m_details = new QWidget(this);
    auto* d = new QFormLayout(m_details);
    d->setContentsMargins(0, 0, 0, 0);
    d->addRow(new QLabel(QStringLiteral("Current Schedule:"), m_details));
    const char* dueNames[3] = {"WaterDue", "SpotDue", "SubDue"};
    const QString captions[3] = {QStringLiteral("Water change every"), QStringLiteral("Spot clean every"),
                                 QStringLiteral("Substrate change every")};
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        m_due[i] = new QSpinBox(m_details);
        m_due[i]->setObjectName(QString::fromLatin1(dueNames[i]));
        // Zero is allowed and shows as "no interval set" in the note.
        m_due[i]->setRange(0, 9999);
        row->addWidget(m_due[i]);
        row->addWidget(new QLabel(QStringLiteral("Days."), m_details));
        auto* done = new QPushButton(QStringLiteral("Mark Complete"), m_details);
        done->setObjectName(QStringLiteral("MarkComplete%1").arg(i + 1));
        row->addWidget(done);
        d->addRow(captions[i], row);
        // Each lambda captures its own i, so every spin box and button reports its chore index.
        connect(m_due[i], &QSpinBox::valueChanged, this, [this, i](int v) { intervalChanged(i, v); });
        connect(done, &QPushButton::clicked, this, [this, i] { markComplete(i); });
    }
    // The rack window runs it, and enables it while the report file is there.
    auto* print = new QPushButton(QStringLiteral("Print Rack Maintenance Report"), m_details);
    print->setObjectName(QStringLiteral("PrintRackMaint"));
    // Starts disabled; the owning window decides when the report can run.
    print->setEnabled(false);
    d->addRow(print);
    l->addWidget(m_details);
    m_details->hide();

    // The filter is set on the box and on every label created so far, including those in the
    // details panel, so a release on any of them toggles the panel.
    installEventFilter(this);
    for (QLabel* label : findChildren<QLabel*>())
        label->installEventFilter(this);
}

bool RackMaintenanceBox::expanded() const {
    return m_details->isVisible();
}

void RackMaintenanceBox::showRack(const QString& rackId) {
    m_rackId = rackId;
    // An empty ID skips the store. With no rack, display still runs on a default Rack: the
    // last-done labels stay blank, and a note shows only any due text that default gives.
    const std::optional<racks::Rack> rack = rackId.isEmpty() ? std::nullopt : racks::RackStore(m_db).rack(rackId);
    const RackMaintenance::Display d = RackMaintenance::display(rack.value_or(racks::Rack{}), QDate::currentDate());
    m_last[0]->setText(rack ? d.water : QString());
    m_last[1]->setText(rack ? d.spot : QString());
    m_last[2]->setText(rack ? d.substrate : QString());
    const int every[3] = {d.waterDue, d.spotDue, d.subDue};
    const QString due[3] = {d.waterNote, d.spotNote, d.subNote};
    for (int i = 0; i < 3; ++i) {
        QString text;
        // Example: waterDue 7 and a non-empty due note N gives "every 7 days: N" in bold red; an
        // empty note leaves "every 7 days" in grey.
        if (rack)
            text = every[i] > 0 ? QStringLiteral("every %1 days").arg(every[i]) : QStringLiteral("no interval set");
        if (!due[i].isEmpty())
            text += QStringLiteral(": ") + due[i];
        m_note[i]->setText(text);
        // Due chores stand out as they are shaded in the printed report.
        m_note[i]->setStyleSheet(due[i].isEmpty() ? QStringLiteral("color: #555555;")
                                                  : QStringLiteral("color: #b00000; font-weight: bold;"));
    }
    // setValue emits valueChanged; m_filling makes intervalChanged return at once instead of
    // saving the values just read.
    m_filling = true;
    m_due[0]->setValue(d.waterDue);
    m_due[1]->setValue(d.spotDue);
    m_due[2]->setValue(d.subDue);
    m_filling = false;
}

// The box refreshes only when setInterval reports success; without a rack nothing is written.
void RackMaintenanceBox::intervalChanged(int chore, int days) {
    if (m_filling || m_rackId.isEmpty())
        return;
    if (RackMaintenance(m_db).setInterval(m_rackId, RackMaintenance::Chore(chore), days))
        showRack(m_rackId); // what is due follows the new interval
}

void RackMaintenanceBox::markComplete(int chore) {
    if (m_rackId.isEmpty())
        return;
    // Completion is stamped with today's date, not the window's record date.
    RackMaintenance(m_db).markComplete(m_rackId, RackMaintenance::Chore(chore), QDate::currentDate());
    showRack(m_rackId);
}

bool RackMaintenanceBox::eventFilter(QObject* watched, QEvent* event) {
    // Only the box itself and labels pass this test; labels only reach this filter because the
    // constructor installed it on them.
    const bool mine = watched == this || qobject_cast<QLabel*>(watched);
    // Only the release is consumed, so a full click toggles the panel once; every other event goes
    // on to QGroupBox.
    if (mine && event->type() == QEvent::MouseButtonRelease) {
        m_details->setVisible(!m_details->isVisible());
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace tovan::ui
