#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;
class QHBoxLayout;

namespace tovan::ui {

class FieldBinder;

// The "General" tab: identity, dates, source, prices and notes of the current animal.
class GeneralPage : public QWidget {
    Q_OBJECT

public:
    GeneralPage(FieldBinder& binder, QWidget* parent = nullptr);
    // "Hide Financial Edits": the four price fields are hidden, their values kept.
    void setFinancialHidden(bool hidden);
    // The animal's photo, beside the notes.
    void setPicture(QWidget* picture);
    // The rack and bin boxes, under the animal's place.
    void setRackBoxes(QWidget* boxes);

private:
    QList<QWidget*> m_financial;
    QHBoxLayout* m_bottom = nullptr;
    QGridLayout* m_identity = nullptr;
    int m_rackRow = 0;
};

} // namespace tovan::ui
