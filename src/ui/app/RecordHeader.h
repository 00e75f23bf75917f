#pragma once

#include <QWidget>

class QAction;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace tovan::ui {

class FieldBinder;

// The band above the tabs: ID, name, scan code, "Inactive Record", the record navigator, the
// "Scanning Box" and the progress gauge of long commands.
class RecordHeader : public QWidget {
    Q_OBJECT

public:
    struct Navigator {
        QAction* first;
        QAction* prior;
        QAction* next;
        QAction* last;
        QAction* refresh;
    };

    RecordHeader(FieldBinder& binder, const Navigator& navigator, QWidget* parent = nullptr);

    QLineEdit* idEdit() const { return m_id; }
    QLineEdit* nameEdit() const { return m_name; }
    QProgressBar* gauge() const { return m_gauge; }
    // The "Scanning Box": bold on red, "Scanning Box" until first entered.
    QLineEdit* scanBox() const { return m_scan; }
    void showCode(const QString& code);
    // The barcode button beside the code runs this command.
    void setBarcodeCommand(QAction* command);
    // The ID field takes typing only while a new animal waits for its ID.
    void setIdEnabled(bool enabled);

signals:
    // The ID field lost the focus (or Return was pressed) with this text.
    void idLeft(const QString& text);

private:
    QWidget* m_idBox;
    QLineEdit* m_id;
    QLineEdit* m_name;
    QLineEdit* m_code;
    QToolButton* m_barcode;
    QLineEdit* m_scan;
    QProgressBar* m_gauge;
};

} // namespace tovan::ui
