#pragma once

#include <QString>

namespace tovan::app {
class Prompter;
}

namespace tovan::records {

class AnimalRecord;

// Selling the animal shown on the main window to a customer: the sale controls of the customers
// window read and write it through this.
class AnimalSale {
public:
    explicit AnimalSale(AnimalRecord& record) : m_record(record) {}

    // "Animal " + ID + " " + name + " " + common name.
    QString caption();
    QString price();
    QString dateText();
    // Puts both halves of the animal into edit.
    void begin();
    // Writes the price, the date and the customer's name into the animal and runs its Save.
    // False when a value is refused or the save fails (the message was shown, the typed values
    // stay in the record).
    bool complete(const QString& price, const QString& dateText, const QString& customer,
                  app::Prompter& prompter);

private:
    AnimalRecord& m_record;
};

} // namespace tovan::records
