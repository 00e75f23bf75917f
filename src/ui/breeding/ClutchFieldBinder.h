#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace tovan::app {
class Prompter;
}
namespace tovan::breeding {
class ShownClutch;
}

namespace tovan::ui {

// Ties the Clutch Data tab's widgets to the fields of the shown clutch. Widgets show the clutch
// always and take typing only while it is being edited; a value the clutch refuses is reported
// and the widget shows the clutch's value again.
class ClutchFieldBinder : public QObject {
    Q_OBJECT

public:
    ClutchFieldBinder(breeding::ShownClutch& clutch, app::Prompter& prompter, QObject* parent = nullptr);

    void bindText(QLineEdit* edit, const QString& field);
    void bindMemo(QPlainTextEdit* edit, const QString& field);
    void bindCheck(QCheckBox* box, const QString& field); // shown only
    void bindChoice(QComboBox* box, const QString& field, const QStringList& choices);
    void bindDate(QLineEdit* edit, QToolButton* picker, const QString& field);

    // Shows the clutch's values; read only unless it is being edited.
    void refresh();
    // Writes what the widgets hold and the clutch does not yet (typing not yet left). False when
    // a value was refused (reported, the clutch's value shown again): the caller keeps the edit open.
    bool commitPending();

private:
    enum class Kind { Text, Memo, Check, Choice, Date };
    struct Binding {
        QWidget* widget;
        QString field;
        Kind kind;
        QToolButton* picker = nullptr;
    };
    void add(const Binding& b);
    QString widgetText(const Binding& b) const;
    bool write(const Binding& b, const QString& text);
    void show(const Binding& b);
    void pickDate(const Binding& b);

    breeding::ShownClutch& m_clutch;
    app::Prompter& m_prompter;
    QList<Binding> m_bindings;
    bool m_refreshing = false;
};

} // namespace tovan::ui
