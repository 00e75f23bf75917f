#pragma once

#include <QWidget>

class QLineEdit;

namespace tovan::setup {
class UserSetupRow;
}

namespace tovan::ui {

// "New Animal ID Generation": the prefix and next number of the IDs given to new animals.
class NewAnimalIdPage : public QWidget {
    Q_OBJECT

public:
    NewAnimalIdPage(setup::UserSetupRow& row, QWidget* parent = nullptr);
    void writeTo(setup::UserSetupRow& row) const;

private:
    QLineEdit* m_prefix;
    QLineEdit* m_next;
};

} // namespace tovan::ui
