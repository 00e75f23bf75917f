/*
 * Lets the keeper move the current animal with two combo boxes. The rack box refills itself from
 * RackStore each time it opens, and choosing a rack lists its tub numbers in the bin box. Choosing
 * a bin first saves any edit of the animal, then calls RackPlacement::moveTo and resets both
 * boxes.
 */
#include "RackBoxes.h"

#include "app/Session.h"
#include "racks/RackPlacement.h"
#include "racks/RackStore.h"
#include "records/AnimalRecord.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <functional>

namespace tovan::ui {

namespace {

// A combo box that asks to be filled each time it opens.
class FillingComboBox : public QComboBox {
public:
    FillingComboBox(std::function<void()> fill, QWidget* parent) : QComboBox(parent), m_fill(std::move(fill)) {}
    void showPopup() override {
        // The list is reloaded before the popup opens, so racks added elsewhere appear.
        m_fill();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_fill;
};

} // namespace

RackBoxes::RackBoxes(app::Session& session, records::AnimalRecord& animal, app::Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_session(session), m_animal(animal), m_prompter(prompter) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Move to Rack"), this));
    m_rack = new FillingComboBox([this] { fillRacks(); }, this);
    m_rack->setObjectName(QStringLiteral("rackbox"));
    m_rack->setMinimumContentsLength(10);
    l->addWidget(m_rack, 1);
    l->addWidget(new QLabel(QStringLiteral("Bin"), this));
    m_bin = new QComboBox(this);
    m_bin->setObjectName(QStringLiteral("binbox"));
    m_bin->setMinimumContentsLength(4);
    l->addWidget(m_bin);
    connect(m_rack, &QComboBox::activated, this, [this] { chooseRack(m_rack->currentText()); });
    connect(m_bin, &QComboBox::activated, this, [this] { chooseBin(m_bin->currentText()); });
}

void RackBoxes::fillRacks() {
    const QString current = m_rack->currentText();
    m_rack->clear();
    m_rack->addItems(racks::RackStore(m_session.db()).sortedIds());
    // The previous choice stays selected if it still exists; otherwise findText gives -1 and the
    // selection is cleared.
    m_rack->setCurrentIndex(m_rack->findText(current));
    // The bins listed belonged to the earlier rack.
    m_bin->clear();
}

void RackBoxes::chooseRack(const QString& rackId) {
    m_bin->clear();
    if (rackId.isEmpty())
        return;
    // A rack ID missing from the list leads to a refill first, so it can be selected.
    if (m_rack->findText(rackId) < 0)
        fillRacks();
    m_rack->setCurrentIndex(m_rack->findText(rackId));
    const std::optional<racks::Rack> rack = racks::RackStore(m_session.db()).rack(rackId);
    // If the rack is not found, the bin box stays empty.
    if (!rack)
        return;
    QStringList bins;
    // For example, a tubCount of 3 lists "1", "2" and "3".
    for (int n = 1; n <= rack->tubCount(); ++n)
        bins << QString::number(n);
    m_bin->addItems(bins);
    // No bin is preselected, so only an explicit choice triggers a move.
    m_bin->setCurrentIndex(-1);
}

void RackBoxes::chooseBin(const QString& bin) {
    const QString rackId = m_rack->currentText();
    if (rackId.isEmpty() || bin.isEmpty())
        return;
    // What the keeper was editing is stored first, so the move is not lost by a later Cancel.
    if (m_animal.editing() && m_animal.save() == records::AnimalRecord::SaveResult::Failed)
        return;
    const QString id = m_animal.id();
    if (id.isEmpty())
        return;
    // The record is reloaded only when moveTo reports success; the boxes are reset and moved is
    // emitted in either case.
    if (racks::RackPlacement(m_session.db()).moveTo(id, rackId, bin.toInt(), m_prompter))
        m_animal.refresh();
    m_rack->setCurrentIndex(-1);
    m_bin->clear();
    emit moved();
}

} // namespace tovan::ui
