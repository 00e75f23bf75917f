#pragma once

#include "records/AnimalSale.h"

#include <QDate>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tovan::app {
class Prompter;
}

namespace tovan::ui {

// The customers window's sale controls: which animal is sold, its selling price and date, and
// "Complete Sale".
class SaleControls : public QWidget {
    Q_OBJECT

public:
    SaleControls(records::AnimalRecord& record, app::Prompter& prompter, const QString& dateFormat,
                 QWidget* parent = nullptr);

    // Puts the animal into edit and shows its values with the date picker at today.
    void begin();
    QString price() const;
    QString dateText() const;
    // Writes the sale into the animal and saves it; false when refused (message shown).
    bool complete(const QString& customer);

signals:
    void completeRequested();

private:
    void pickDate();

    records::AnimalSale m_sale;
    app::Prompter& m_prompter;
    QString m_dateFormat;
    QDate m_pickerDate;
    QLabel* m_caption;
    QLineEdit* m_price;
    QLineEdit* m_date;
};

} // namespace tovan::ui
