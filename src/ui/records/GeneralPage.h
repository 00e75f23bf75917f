#pragma once

#include <QList>
#include <QWidget>

namespace tovan::ui {

class FieldBinder;

// The "General" tab: identity, dates, source, prices and notes of the current animal.
class GeneralPage : public QWidget {
    Q_OBJECT

public:
    GeneralPage(FieldBinder& binder, QWidget* parent = nullptr);
    // "Hide Financial Edits": the four price fields are hidden, their values kept.
    void setFinancialHidden(bool hidden);

private:
    QList<QWidget*> m_financial;
};

} // namespace tovan::ui
