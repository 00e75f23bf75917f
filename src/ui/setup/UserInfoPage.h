#pragma once

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tovan::app {
class Prompter;
}
namespace tovan::setup {
class UserSetupRow;
}

namespace tovan::ui {

// "User Info": the owner's name and address, the logo and the date entry style.
class UserInfoPage : public QWidget {
    Q_OBJECT

public:
    UserInfoPage(setup::UserSetupRow& row, app::Prompter& prompter, bool usDates, QWidget* parent = nullptr);

    // The typed texts into the row (OK); a refused text throws and names its field.
    void writeTo(setup::UserSetupRow& row) const;
    void showLogo();

signals:
    void usDatesClicked(bool on);

private:
    void findLogo();

    setup::UserSetupRow& m_row;
    app::Prompter& m_prompter;
    QList<QLineEdit*> m_fields;
    QLabel* m_logo = nullptr;
    QCheckBox* m_usDates = nullptr;
};

} // namespace tovan::ui
