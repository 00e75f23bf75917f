#pragma once

#include <QWidget>

class QComboBox;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app
namespace tovan::records {
class AnimalRecord;
}

namespace tovan::ui {

// The General tab's rack and bin boxes: choosing a bin moves the current animal into that tub
// (core/racks RackPlacement::moveTo), after saving what the keeper was editing.
class RackBoxes : public QWidget {
    Q_OBJECT

public:
    RackBoxes(app::Session& session, records::AnimalRecord& animal, app::Prompter& prompter,
              QWidget* parent = nullptr);

    QComboBox* rackBox() const { return m_rack; }
    QComboBox* binBox() const { return m_bin; }
    // Fills the rack box with every rack, sorted, and empties the bin box (as opening the box does).
    void fillRacks();
    void chooseRack(const QString& rackId);
    void chooseBin(const QString& bin);

signals:
    // The animal was moved; the main window puts the focus on "Rack Ops.".
    void moved();

private:
    app::Session& m_session;
    records::AnimalRecord& m_animal;
    app::Prompter& m_prompter;
    QComboBox* m_rack = nullptr;
    QComboBox* m_bin = nullptr;
};

} // namespace tovan::ui
