// The vendor menu of the animal record's source fields: animal vendors only, "Add New Vendor",
// and choosing a vendor on "Dam Source" fills only that field.
#include "FrameFixture.h"
#include "records/RecordMenus.h"
#include "records/VendorsWindow.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>

using namespace tovan;

class VendorMenuTest : public QObject {
    Q_OBJECT

private slots:
    void chooseVendor();
};

namespace {

QStringList captions(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QString("--") : a->text());
    return out;
}

} // namespace

void VendorMenuTest::chooseVendor() {
    test::FrameFixture f;
    f.db().exec("DELETE FROM vendor");
    f.add({.id = "A1", .name = "Ruby"});
    f.open();
    records::AnimalRecord& record = f.window->record();
    QVERIFY(record.locate("A1"));
    f.db().exec("UPDATE master SET Source = 'Bred here' WHERE Id = 'A1'");
    record.refresh();

    auto* damSource = f.widget<QLineEdit>("Damsource");
    QVERIFY(damSource);
    // The writer the animal record gives: the record's Edit, then the field.
    auto writer = [&](const QString& field) {
        return [&record, field](const QString& name) {
            record.edit();
            record.setText(field, name);
        };
    };
    auto menu = [&] {
        return std::unique_ptr<QMenu>(ui::RecordMenus::vendorMenu(*f.session, f.prompter, writer("Damsource"), damSource));
    };
    QCOMPARE(captions(menu().get()), QStringList({"Add New Vendor", "--"}));

    f.db().exec("INSERT INTO vendor (Name, AVendor, FVendor) VALUES ('Ball Barn', 1, 0), ('Feeder Farm', 0, 1), "
                "('Apex & Sons', 1, 0)");
    auto m = menu();
    QCOMPARE(captions(m.get()), QStringList({"Add New Vendor", "--", "Apex && Sons", "Ball Barn"}));
    m->actions().at(2)->trigger();
    QVERIFY(record.editing());
    QCOMPARE(record.text("Damsource"), QString("Apex & Sons"));
    QCOMPARE(record.text("Source"), QString("Bred here"));

    // Right-click on the box opens the same menu, built at that moment.
    ui::RecordMenus::attachVendorMenu(damSource, *f.session, f.prompter, writer("Damsource"));
    QCOMPARE(damSource->contextMenuPolicy(), Qt::CustomContextMenu);
    emit damSource->customContextMenuRequested(QPoint(2, 2));
    QMenu* shown = damSource->findChild<QMenu*>("vendorMenu");
    QVERIFY(shown);
    QCOMPARE(captions(shown).size(), 4);
    shown->close();

    // "Add New Vendor" opens the Vendors window on a new vendor.
    menu()->actions().first()->trigger();
    QPointer<ui::VendorsWindow> vendors = ui::VendorsWindow::current();
    QVERIFY(vendors);
    QVERIFY(vendors->findChild<QLineEdit*>("Name")->text().isEmpty());
    QVERIFY(vendors->findChild<QPushButton*>("saveButton")->isEnabled());
    vendors->findChild<QAction*>("cancelItem")->trigger();
    vendors->close();
    QTRY_VERIFY(!vendors);
    QCOMPARE(f.prompter.pending(), 0);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(VendorMenuTest)
#include "VendorMenuTest.moc"
