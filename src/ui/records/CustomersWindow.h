#pragma once

#include "AddressWindow.h"

#include <QPointer>

namespace tovan::app {
class Session;
}
namespace tovan::records {
class AnimalRecord;
}

namespace tovan::ui {

class SaleControls;

// "Customers": one customer at a time, the navigator, Save and New, and the File menu (New,
// Delete, Close). Closing saves a customer being edited. Exists at most once and is released when
// closed. Opened while sale mode is on, it also sells the main window's animal to the customer.
class CustomersWindow : public AddressWindow {
    Q_OBJECT

public:
    CustomersWindow(app::Session& session, app::Prompter& prompter, records::AnimalRecord* animal = nullptr,
                    QWidget* parent = nullptr);
    ~CustomersWindow() override;

    // `animal` is the main window's record, sold when sale mode is on.
    static CustomersWindow* showOnce(app::Session& session, app::Prompter& prompter,
                                     records::AnimalRecord* animal = nullptr, QWidget* parent = nullptr);
    static CustomersWindow* current() { return s_open.data(); }

public slots:
    void completeSale();

signals:
    // The animal was saved as sold: its receipt is printed next.
    void saleCompleted(const QString& animalId);

protected:
    void updateView() override;

private:
    void showSaleControls();

    static QPointer<CustomersWindow> s_open;
    app::Session& m_session;
    records::AnimalRecord* m_animal;
    SaleControls* m_sale = nullptr;
    QPushButton* m_save;
};

} // namespace tovan::ui
