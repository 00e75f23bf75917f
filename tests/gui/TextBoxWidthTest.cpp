// Every text box that writes a text field stops at its column's width while the keeper types: the
// store refuses a longer text, and a refusal then was a failed command (a food name longer than
// the tub's column ended the program).
#include "FrameFixture.h"
#include "store/Catalogue.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>

#include <algorithm>

using namespace tovan;

namespace {

using Aliases = QMap<QString, QString>;

QWidget* windowNamed(const QString& name) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->isWindow() && w->objectName() == name)
            return w;
    return nullptr;
}

// The field a box writes: its name, a list's typing box by the list's name, or as `aliases` say.
QString fieldOf(QLineEdit* edit, const Aliases& aliases) {
    QString name = edit->objectName();
    if (auto* list = qobject_cast<QComboBox*>(edit->parentWidget()); list && list->lineEdit() == edit)
        name = list->objectName();
    return aliases.value(name, name);
}

// The boxes of `window` named for a text field of `tables` whose limit is not the column's width,
// as "name: limit, width"; `checked` counts the boxes found.
QStringList unlimited(QWidget* window, const QStringList& tables, const Aliases& aliases,
                      int& checked) {
    QStringList out;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (edit->window() != window) // a window of its own, walked on its own
            continue;
        const QString field = fieldOf(edit, aliases);
        for (const QString& table : tables) {
            const store::TableDef& def = store::Catalogue::get(table);
            const auto f = std::find_if(def.fields.begin(), def.fields.end(), [&](const store::FieldDef& d) {
                return d.name.compare(field, Qt::CaseInsensitive) == 0;
            });
            if (f == def.fields.end() || f->type != store::FieldType::Text)
                continue;
            ++checked;
            if (edit->maxLength() != f->width)
                out << QStringLiteral("%1 %2: %3, %4").arg(window->objectName(), field).arg(edit->maxLength()).arg(f->width);
            break;
        }
    }
    return out;
}

} // namespace

class TextBoxWidthTest : public QObject {
    Q_OBJECT

private slots:
    void everyTextBoxStopsAtItsColumn_data();
    void everyTextBoxStopsAtItsColumn();
};

void TextBoxWidthTest::everyTextBoxStopsAtItsColumn_data() {
    QTest::addColumn<QString>("command"); // the main window's action or button that opens it; empty: open already
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<Aliases>("aliases");
    using Map = Aliases;
    QTest::newRow("main window") << "" << "TForm1" << QStringList{"master", "master2"} << Map{};
    QTest::newRow("record activity") << "" << "TEnteractivity" << QStringList{"activity"} << Map{};
    QTest::newRow("rack operations") << "RackOperations1" << "Track" << QStringList{"tubs", "rack"} << Map{};
    QTest::newRow("feeder inventory") << "FeederInventory1" << "FeederInventory" << QStringList{"fooditems"} << Map{};
    QTest::newRow("species list") << "SpeciesList1" << "SpeciesList" << QStringList{"species", "morph"}
                                  << Map{{"morphBox", "Morph"}};
    QTest::newRow("activity list") << "ActivityList1" << "ActivityItems" << QStringList{"activity"}
                                   << Map{{"kindText", "Activity"}};
    QTest::newRow("vendors") << "Vendors1" << "Vendors" << QStringList{"vendor"} << Map{};
    QTest::newRow("customers") << "Customers1" << "Customers" << QStringList{"customer"} << Map{};
    QTest::newRow("system setup") << "SystemSetupData1" << "TSetup" << QStringList{"usersetup"} << Map{};
    QTest::newRow("new animal ID") << "EditAnimalId1" << "NewIdForm" << QStringList{"master"}
                                   << Map{{"NewIdEdit", "Id"}};
}

void TextBoxWidthTest::everyTextBoxStopsAtItsColumn() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QStringList, tables);
    QFETCH(Aliases, aliases);
    test::FrameFixture f;
    f.add({"A-1", "F", false, false, false, "Opal", "Python regius"});
    f.open();
    f.window->record().locate("A-1");
    if (command == "EditAnimalId1")
        f.prompter.answerYes(); // the notice that every record of the animal will be edited
    if (!command.isEmpty())
        f.action(command)->trigger();
    QWidget* w = windowNamed(window);
    QVERIFY2(w, qPrintable(window));
    int checked = 0;
    QCOMPARE(unlimited(w, tables, aliases, checked), QStringList());
    QVERIFY(checked > 0);
}

#include "TestMain.h"
TOVAN_TEST_MAIN(TextBoxWidthTest)
#include "TextBoxWidthTest.moc"
