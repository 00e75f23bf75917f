// The genetics windows: the Pairing Planner from the menu, a clutch record and a breeding record,
// its print; the genotype editor and the clutch proof of the General tab; the species list's genes.
#include "genetics/PairingPlannerWindow.h"
#include "FrameFixture.h"
#include "OpenPreviews.h"
#include "activity/ActivityPage.h"
#include "app/ClutchDataPage.h"
#include "genetics/GenotypeDialog.h"
#include "genetics/MorphGeneDialog.h"
#include "records/SpeciesListWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

using namespace tovan;

namespace {

// A Ball Python pair for the planner, and a possible het female whose clutch by a Clown male
// hatched six normal-looking young.
struct GeneticsFrame : test::FrameFixture {
    // F1 and F2 are dams and M1 and M2 are sires. F2's morph is worded as a possible het, and the
    // planner and the proof read it as a 50% het.
    GeneticsFrame() {
        for (const auto& [id, sex, morph] :
             {std::tuple{"F1", "F", "het Clown"}, std::tuple{"F2", "F", "50% possible het Clown"},
              std::tuple{"M1", "M", "Pastel Clown"}, std::tuple{"M2", "M", "Clown"}}) {
            add({id, sex});
            // The species is only set here, on each of the four parents. The hatchlings later get
            // only the common name.
            db().exec("UPDATE master SET CommonName = 'Ball Python', Species = 'Python regius', Morph = ? "
                      "WHERE Id = ?",
                      {morph, id});
        }
        // Within the season the Breeding menu's plan covers: the twelve months up to today.
        const QString paired = QDate::currentDate().addDays(-90).toString(Qt::ISODate);
        // The pairing is 90 days back and the clutch 60, so both fall inside the twelve-month
        // season that the PairingPlan1 report reads.
        const QString laid = QDate::currentDate().addDays(-60).toString(Qt::ISODate);
        db().exec("INSERT INTO activity (Id, Date, Activity, Stamp, PairedWith, User2, ClutchID, "
                  "NumEggsGood) VALUES "
                  "('F2', ?, 'Pairing', 'S1', 'M2', 'Clown', NULL, NULL), "
                  "('F2', ?, 'Clutch (Eggs Laid)', 'S2', 'M2', 'Clown', 'BP24-1*F2', 6)",
                  {paired, laid});
        // The clutch row repeats the activity's ClutchID and six good eggs. FinalNumberHatchlings
        // is 6, so the planner's clutch size and the projection "Of 6" both come out as six.
        db().exec("INSERT INTO clutch (FemaleID, MaleID, ClutchID, Date, LiveOrEggs, N_eggslaidgood, "
                  "FinalNumberHatchlings, malemorph, TrackingGenerated) VALUES ('F2', 'M2', 'BP24-1*F2', "
                  "?, 'Eggs', 6, 6, 'Clown', 1)",
                  {laid});
        // Six hatchlings that look normal, all female, linked to F2's clutch through
        // master2.ClutchID. The het proof later counts them as "6 hatchlings recorded, 6 not
        // showing Clown".
        for (int i = 1; i <= 6; ++i) {
            const QString id = QString("H%1").arg(i);
            add({id, "F"});
            db().exec("UPDATE master SET CommonName = 'Ball Python', Morph = 'Normal' WHERE Id = ?", {id});
            db().exec("UPDATE master2 SET ClutchID = 'BP24-1*F2' WHERE Id = ?", {id});
        }
    }
    // Previews opened by a print stay open until they are closed. The destructor closes them so
    // the next test starts with none.
    ~GeneticsFrame() { test::closePreviews(); }

    // The planner is found through its static current(), so each menu or record button is checked
    // by whatever window it left open.
    ui::PairingPlannerWindow* planner() { return ui::PairingPlannerWindow::current(); }
    template <typename T = QWidget> T* in(QWidget* w, const char* name) {
        T* found = w->findChild<T*>(QLatin1String(name));
        // A missing name only logs a warning and returns null, so the log names the widget that a
        // failing step could not find.
        if (!found)
            qWarning("no widget %s", name);
        return found;
    }
    // "Pastel Clown 25.00%" for each row of the planner's table.
    QStringList plannerRows() {
        auto* t = in<QTableWidget>(planner(), "plannerOutcomes");
        QStringList out;
        // Column 0 holds the outcome and column 2 its chance. Column 3, the expected count, is
        // shown only when a clutch size is set, so a row reads "Clown 25.00%" without one and
        // "Clown 25.00% 2.00" with one.
        for (int r = 0; r < t->rowCount(); ++r) {
            QString row = t->item(r, 0)->text() + " " + t->item(r, 2)->text();
            if (!t->isColumnHidden(3))
                row += " " + t->item(r, 3)->text();
            out << row;
        }
        return out;
    }
    void choose(const char* box, const QString& id) {
        auto* b = in<QComboBox>(planner(), box);
        // Items carry the animal Id as data. An Id not offered gives index -1, which leaves the
        // box with no selection.
        b->setCurrentIndex(b->findData(id));
    }
};

} // namespace

class PairingPlannerWindowTest : public QObject {
    Q_OBJECT

private slots:
    void plannerFromTheMenuAndPrinted();
    void typedMorphsAndAClutch();
    void plannerFromTheRecords();
    void genotypeEditorWritesTheMorph();
    void clutchProofOffersTheMorph();
    void speciesListSetsAMorphsGenes();
};

void PairingPlannerWindowTest::plannerFromTheMenuAndPrinted() {
    GeneticsFrame f;
    f.open();
    f.action("PairingPlanner1")->trigger();
    QVERIFY(f.planner());
    QCOMPARE(f.planner()->windowTitle(), QString("Pairing Planner"));
    auto* species = f.in<QComboBox>(f.planner(), "plannerSpecies");
    // Sires and dams are only filled in once a species is chosen.
    species->setCurrentIndex(species->findText("Ball Python"));
    // Only males offered as sires, only females as dams (beside a typed morph).
    auto* sires = f.in<QComboBox>(f.planner(), "plannerSire");
    // The three entries are M1, M2 and the typed-morph entry. Females are left out, which the
    // check for F1 confirms.
    QCOMPARE(sires->count(), 3);
    QCOMPARE(sires->findData("F1"), -1);
    f.choose("plannerSire", "M1");
    f.choose("plannerDam", "F1");
    QCOMPARE(f.in<QLineEdit>(f.planner(), "plannerSireMorph")->text(), QString("Pastel Clown"));
    // A chosen animal's morph is shown read-only. Only the typed-morph entry makes the field
    // editable.
    QVERIFY(f.in<QLineEdit>(f.planner(), "plannerSireMorph")->isReadOnly());
    // Pastel Clown by het Clown gives four equal outcomes. This agrees with one half for Pastel
    // times one half for Clown against het Clown.
    QCOMPARE(f.plannerRows(), (QStringList{"Clown 25.00%", "het Clown 25.00%", "Pastel Clown 25.00%",
                                           "Pastel het Clown 25.00%"}));
    // Printed as the "Pairing Plan" of this pairing.
    QTest::mouseClick(f.in<QPushButton>(f.planner(), "plannerPrint"), Qt::LeftButton);
    QCOMPARE(test::previews().size(), 1);
    const QString page = test::pageText(test::previews().first()->report());
    for (const char* text :
         {"Pairing Plan", "M1", "Pastel Clown", "F1", "het Clown", "Pastel het Clown", "25.00 %"})
        QVERIFY2(page.contains(text), qPrintable(page));
    // Printing also stores the plan, as a single Seq in pairingplan.
    QCOMPARE(f.one("SELECT count(DISTINCT Seq) FROM pairingplan").toInt(), 1);
    test::closePreviews();
    // The season's plan from the menu: the one pairing recorded, counted in its clutch.
    f.action("PairingPlan1")->trigger();
    QCOMPARE(test::previews().size(), 1);
    const QString season = test::pageText(test::previews().first()->report());
    for (const char* text :
         {"M2", "F2", "50% het Clown", "Clutch of 6", "het Clown", "75.00 %", "4.50 expected"})
        QVERIFY2(season.contains(text), qPrintable(season));
    // M1 was only planned, never recorded as paired, so it has no place in the season's plan.
    QVERIFY(!season.contains("M1"));
}

void PairingPlannerWindowTest::typedMorphsAndAClutch() {
    GeneticsFrame f;
    f.open();
    f.action("PairingPlanner1")->trigger();
    auto* species = f.in<QComboBox>(f.planner(), "plannerSpecies");
    species->setCurrentIndex(species->findText("Ball Python"));
    // Index 0 is the typed-morph entry in both boxes, which is what lets the morph fields below be
    // typed into.
    f.in<QComboBox>(f.planner(), "plannerSire")->setCurrentIndex(0);
    f.in<QComboBox>(f.planner(), "plannerDam")->setCurrentIndex(0);
    QTest::keyClicks(f.in<QLineEdit>(f.planner(), "plannerSireMorph"), "het clown");
    // The two spellings differ in case, and both are read as the same het Clown.
    QTest::keyClicks(f.in<QLineEdit>(f.planner(), "plannerDamMorph"), "Het Clown");
    f.in<QSpinBox>(f.planner(), "plannerClutchSize")->setValue(8);
    // Het by het gives 25% Clown and 75% normal-looking, two thirds of which are het, hence "66%
    // het Clown". With 8 eggs the expected counts are 0.75 × 8 = 6.00 and 0.25 × 8 = 2.00.
    QCOMPARE(f.plannerRows(), (QStringList{"66% het Clown 75.00% 6.00", "Clown 25.00% 2.00"}));
    // 1 − 0.75^8 = 1 − 0.1001 = 89.99%, the chance that at least one of the 8 young is Clown.
    QVERIFY(f.in<QLabel>(f.planner(), "plannerNotes")
                ->text()
                .contains("Chance of at least one Clown in 8: 89.99%."));
    // What cannot be worked out is said in place of the table.
    f.in<QLineEdit>(f.planner(), "plannerSireMorph")->clear();
    // Clearing first matters, because keyClicks appends to whatever text is already there.
    QTest::keyClicks(f.in<QLineEdit>(f.planner(), "plannerSireMorph"), "Fire");
    QVERIFY(f.in<QLabel>(f.planner(), "plannerNotes")
                ->text()
                .contains("Fire is not in the Ball Python morph list"));
}

void PairingPlannerWindowTest::plannerFromTheRecords() {
    GeneticsFrame f;
    ui::MainWindow& w = f.open();
    QVERIFY(w.record().locate("F2"));
    // The clutch record: its projected young beside the final number, and its pair in the planner.
    auto* page = w.findChild<ui::ClutchDataPage*>();
    // The page is pointed straight at F2's clutch by its ClutchID, with no navigation through the
    // tabs.
    page->showClutchOf("F2", "BP24-1*F2");
    // The same 50% het dam by the Clown male, scaled to the clutch of 6: 4.5 het Clown and 1.5
    // Clown.
    QCOMPARE(f.field("projectedYoung"), QString("Of 6: het Clown 75% (4.5), Clown 25% (1.5)"));
    QTest::mouseClick(f.widget<QPushButton>("planPairing"), Qt::LeftButton);
    QVERIFY(f.planner());
    QCOMPARE(f.in<QComboBox>(f.planner(), "plannerSire")->currentData().toString(), QString("M2"));
    QCOMPARE(f.in<QComboBox>(f.planner(), "plannerDam")->currentData().toString(), QString("F2"));
    // The clutch size comes over from the clutch record along with its pair.
    QCOMPARE(f.in<QSpinBox>(f.planner(), "plannerClutchSize")->value(), 6);
    QCOMPARE(f.plannerRows(), (QStringList{"het Clown 75.00% 4.50", "Clown 25.00% 1.50"}));
    f.planner()->close();
    // A breeding record of the Activity tab: one click for its pair.
    w.activityPage().reread();
    auto* grid = w.activityPage().findChild<QTableView*>();
    QVERIFY(grid);
    // Both of F2's activity rows, the pairing and the laying, name M2 as PairedWith. So row 0
    // gives the same pair whichever of them sorts first.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    auto* plan = f.widget<QPushButton>("planPairingBtn");
    // The button becomes enabled once a breeding row is current.
    QVERIFY(plan->isEnabled());
    QTest::mouseClick(plan, Qt::LeftButton);
    QVERIFY(f.planner());
    QCOMPARE(f.in<QComboBox>(f.planner(), "plannerSire")->currentData().toString(), QString("M2"));
    QCOMPARE(f.in<QComboBox>(f.planner(), "plannerDam")->currentData().toString(), QString("F2"));
    f.planner()->close();
}

void PairingPlannerWindowTest::genotypeEditorWritesTheMorph() {
    GeneticsFrame f;
    ui::MainWindow& w = f.open();
    QVERIFY(w.record().locate("F1"));
    QTest::mouseClick(f.widget<QPushButton>("genotypeBtn"), Qt::LeftButton);
    ui::GenotypeDialog* g = ui::GenotypeDialog::current();
    QVERIFY(g);
    auto* traits = f.in<QTableWidget>(g, "genotypeTraits");
    // F1's morph "het Clown" is parsed into a single trait row. Column 2 holds the het percentage
    // and column 3 the inheritance.
    QCOMPARE(traits->rowCount(), 1);
    QCOMPARE(traits->item(0, 0)->text(), QString("Clown"));
    QCOMPARE(traits->item(0, 3)->text(), QString("recessive"));
    // Made 66% het, and a Pastel added as the parser reads it.
    traits->item(0, 2)->setText("66");
    auto* add = f.in<QComboBox>(g, "genotypeNewTrait");
    // The lower-case name is written with the morph list's spelling and placed ahead of the het
    // trait in the text.
    add->setCurrentText("pastel");
    QTest::mouseClick(f.in<QPushButton>(g, "genotypeAdd"), Qt::LeftButton);
    QCOMPARE(f.in<QLineEdit>(g, "genotypeText")->text(), QString("Pastel 66% het Clown"));
    QTest::mouseClick(f.in<QPushButton>(g, "genotypeOk"), Qt::LeftButton);
    // OK writes only the record's Morph field. The record is left in editing, and the stored row
    // keeps "het Clown" until it is saved.
    QCOMPARE(f.field("Morph"), QString("Pastel 66% het Clown"));
    QVERIFY(w.record().editing());
    QCOMPARE(f.one("SELECT Morph FROM master WHERE Id = 'F1'").toString(), QString("het Clown"));
    // Cancelling throws the unsaved morph away.
    w.record().cancel();
}

void PairingPlannerWindowTest::clutchProofOffersTheMorph() {
    GeneticsFrame f;
    ui::MainWindow& w = f.open();
    QVERIFY(w.record().locate("F2"));
    QTest::mouseClick(f.widget<QPushButton>("genotypeBtn"), Qt::LeftButton);
    ui::GenotypeDialog* g = ui::GenotypeDialog::current();
    // The Yes is queued before the click, so the question of whether to change the morph is
    // answered as it appears.
    f.prompter.answerYes();
    QTest::mouseClick(f.in<QPushButton>(g, "hetProof"), Qt::LeftButton);
    const QString why = f.in<QPlainTextEdit>(g, "hetProofReasoning")->toPlainText();
    // 1.5% agrees with a 50% prior weighed against six non-Clown young from a Clown male: 0.5 ×
    // (1/2)^6 divided by that plus 0.5 is 1/65, about 1.5%.
    QVERIFY2(why.contains("6 hatchlings recorded, 6 not showing Clown") && why.contains("= 1.5% het Clown."),
             qPrintable(why));
    QVERIFY(f.prompter.shown().join('\n').contains(
        "The clutches of F2 give the morph \"1.5% het Clown\" (now \"50% het Clown\"). Change it?"));
    // An accepted proof stores the morph at once, and the shown field and the dialog's text follow
    // it.
    QCOMPARE(f.one("SELECT Morph FROM master WHERE Id = 'F2'").toString(), QString("1.5% het Clown"));
    QCOMPARE(f.field("Morph"), QString("1.5% het Clown"));
    QCOMPARE(f.in<QLineEdit>(g, "genotypeText")->text(), QString("1.5% het Clown"));
    // While the record is being edited the proof waits for it.
    w.record().setText("Locality", "Ghana");
    QTest::mouseClick(f.in<QPushButton>(g, "hetProof"), Qt::LeftButton);
    QVERIFY(f.prompter.shown().last().contains("Save or cancel the changes to F2 first"));
    g->close();
    w.record().cancel();
}

void PairingPlannerWindowTest::speciesListSetsAMorphsGenes() {
    GeneticsFrame f;
    f.open();
    // The optional species opens the list on Ball Python.
    auto* list = ui::SpeciesListWindow::showOnce(*f.session, f.prompter,
                                                 std::optional<QString>("Ball Python"), f.window.get());
    auto* morphs = f.in<QListWidget>(list, "morphList");
    morphs->setCurrentItem(morphs->findItems("Spider", Qt::MatchExactly).value(0));
    QTest::mouseClick(f.in<QPushButton>(list, "morphGenesButton"), Qt::LeftButton);
    auto* dialog = list->findChild<ui::MorphGeneDialog*>();
    QVERIFY(dialog);
    // Spider's gene is shown as dominant before anything is changed.
    QCOMPARE(f.in<QComboBox>(dialog, "geneInheritance")->currentText(), QString("dominant"));
    f.in<QCheckBox>(dialog, "geneLethal")->setChecked(true);
    // A combination with a morph of another gene is refused, the dialog staying.
    f.in<QLineEdit>(dialog, "geneLocus")->setText("Spider");
    f.in<QLineEdit>(dialog, "geneCombinations")->setText("Pastel=Bumblebee");
    // accept() is called directly, so the dialog's own check runs.
    dialog->accept();
    // Pastel=Bumblebee pairs Spider with a morph that is not listed as an allele of locus Spider,
    // so the save is refused and the dialog stays open.
    QVERIFY(f.prompter.shown().last().contains("set Pastel as an allele of Spider first"));
    QVERIFY(dialog->isVisible());
    f.in<QLineEdit>(dialog, "geneLocus")->clear();
    f.in<QLineEdit>(dialog, "geneCombinations")->clear();
    // With the locus and the combination cleared, the same accept goes through and stores the
    // lethal flag.
    dialog->accept();
    QCOMPARE(
        f.one("SELECT Lethal FROM morphgene WHERE CommonName = 'Ball Python' AND Morph = 'Spider'").toInt(),
        1);
    list->close();
}

#include "TestMain.h"
TOVAN_TEST_MAIN(PairingPlannerWindowTest)
#include "PairingPlannerWindowTest.moc"
