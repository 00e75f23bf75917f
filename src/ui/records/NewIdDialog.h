#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;

namespace tovan::records {
class AnimalIdChange;
}

namespace tovan::ui {

// The new ID box of an ID change: one edit box, OK and Abort. The change itself decides what OK
// does; the box stays open while the typed ID is refused. The main window waits meanwhile.
class NewIdDialog : public QDialog {
    Q_OBJECT
public:
    static QString initialText() { return QStringLiteral("Enter your new ID here"); }

    NewIdDialog(std::unique_ptr<records::AnimalIdChange> change, QWidget* parent);
    ~NewIdDialog() override;

    void reject() override; // Escape acts as Abort

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ok();

    std::unique_ptr<records::AnimalIdChange> m_change;
    QLineEdit* m_edit;
    QPushButton* m_ok;
    QPushButton* m_abort;
    bool m_finished = false;
};

} // namespace tovan::ui
