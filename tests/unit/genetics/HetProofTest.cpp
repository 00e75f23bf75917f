// What a possible het parent's clutches proved, by Bayes' rule.
#include "genetics/HetProof.h"
#include "GeneFixture.h"

#include <QTest>

using namespace tovan;
using genetics::ProofClutch;

namespace {

// Builds a clutch with one hatchling per listed morph, numbered "C1-1", "C1-2" and so on, each of
// sex "U". unrecorded counts further young that have no morph.
ProofClutch proofClutch(const QString& id, const QString& mateId, const QString& mateMorph,
                        const QStringList& youngMorphs, int unrecorded = 0) {
    ProofClutch c{id, mateId, mateMorph, {}, unrecorded};
    for (int i = 0; i < youngMorphs.size(); ++i)
        c.hatchlings << ProofClutch::Hatchling{QString("%1-%2").arg(id).arg(i + 1), youngMorphs.at(i), "U"};
    return c;
}

// Reads the parent's morph text against the sample genes and works the proof for a parent named
// "F2", the name the reasoning strings quote.
genetics::HetProofResult proofOf(const QString& parentMorph, genetics::Sex sex,
                                 const QList<ProofClutch>& clutches) {
    const genetics::GeneSet genes = test::sampleGenes();
    return genetics::HetProof::work(genes, genetics::MorphText::read(parentMorph, genes), sex, "F2",
                                    clutches);
}

} // namespace

class HetProofTest : public QObject {
    Q_OBJECT

private slots:
    void bayesUpdate_data();
    void bayesUpdate();
    void sixNormalsFromAVisual();
    void nothingToProve();
    void youngThatCannotComeFromThePairing();
    void sexLinkedGeneReadsTheYoungsSex();
};

void HetProofTest::bayesUpdate_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QList<ProofClutch>>("clutches");
    // "after" is the exact posterior chance of being het. For the two clutches with the same 50%
    // het mate: if F2 is het, the four non-Clown young have chance 1/2·(3/4)^4 + 1/2·1 = 337/512
    // over the mate's two cases, giving 337/849. A fresh guess per clutch would instead give
    // (25/32)^2 and 625/1649.
    QTest::addColumn<double>("after");
    QTest::addColumn<QString>("morphAfter");

    const QStringList sixNormal(6, "Normal");
    // If F2 is het, each young of a visual Clown is Normal with chance 1/2, so six give 1/64. Then
    // 0.5·1/64 ÷ (0.5·1/64 + 0.5) = 1/65, about 1.5%.
    QTest::newRow("50% het to a visual, six normal")
        << "50% het Clown" << QList<ProofClutch>{proofClutch("C1", "M1", "Clown", sixNormal)} << 1.0 / 65.0
        << "1.5% het Clown";
    // A Clown young needs a Clown copy from F2, so the chance becomes 1.
    QTest::newRow("one visual proves it")
        << "50% het Clown"
        << QList<ProofClutch>{proofClutch("C1", "M1", "Clown", {"Normal", "Clown", "Normal"})} << 1.0
        << "het Clown";
    QTest::newRow("a visual among other traits proves it")
        << "Pastel 66% het Clown"
        << QList<ProofClutch>{proofClutch("C1", "M1", "het Clown", {"Pastel Clown"})} << 1.0
        << "Pastel het Clown";
    // The het mate makes each young non-visual with chance 3/4 if F2 is het: (2/3)·(81/256) ÷
    // ((2/3)·(81/256) + 1/3) = 81/209, shown as 38.8%.
    QTest::newRow("66% het to a het, four normal")
        << "66% het Clown"
        << QList<ProofClutch>{proofClutch("C1", "M1", "het Clown", QStringList(4, "Normal"))} << 81.0 / 209.0
        << "38.8% het Clown";
    // The same mate in two clutches: his one genotype behind both, not a new guess per clutch.
    QTest::newRow("one uncertain mate over two clutches")
        << "50% het Clown"
        << QList<ProofClutch>{proofClutch("C1", "M1", "50% het Clown", {"Normal", "het Clown"}),
                              proofClutch("C2", "M1", "50% het Clown", {"Normal", "Normal"})}
        << 337.0 / 849.0 << "39.7% het Clown";
    // Only the one Normal counts: 0.5·0.5 ÷ (0.25 + 0.5) = 1/3. The five young without a morph
    // change nothing.
    QTest::newRow("young without a morph are not counted")
        << "50% het Clown" << QList<ProofClutch>{proofClutch("C1", "M1", "Clown", {"Normal"}, 5)} << 1.0 / 3.0
        << "33% het Clown";
    // The mate Id is empty, but the mate's morph is known, so the clutch counts. Neither young
    // shows Clown: 0.5·1/4 ÷ (0.125 + 0.5) = 1/5.
    QTest::newRow("other genes of the young do not count")
        << "50% het Clown"
        << QList<ProofClutch>{proofClutch("C1", "", "Clown Pastel", {"Pastel", "Pastel het Piebald"})}
        << 1.0 / 5.0 << "20% het Clown";
    // With no mate morph, C1's Clown young cannot be used. Only C2 counts, giving the same 1/3 as
    // above.
    QTest::newRow("a clutch of an unknown mate is not counted")
        << "50% het Clown"
        << QList<ProofClutch>{proofClutch("C1", "", "", {"Clown"}),
                              proofClutch("C2", "M1", "Clown", {"Normal"})}
        << 1.0 / 3.0 << "33% het Clown";
    // The certain het Piebald is kept as it is; only the Clown chance is updated in the morph
    // text.
    QTest::newRow("only the uncertain het changes")
        << "het Piebald 50% het Clown" << QList<ProofClutch>{proofClutch("C1", "M1", "Clown", {"Normal"})}
        << 1.0 / 3.0 << "het Piebald 33% het Clown";
}

void HetProofTest::bayesUpdate() {
    QFETCH(QString, parent);
    QFETCH(QList<ProofClutch>, clutches);
    QFETCH(double, after);
    QFETCH(QString, morphAfter);
    const genetics::HetProofResult r = proofOf(parent, genetics::Sex::Female, clutches);
    QCOMPARE(r.findings.size(), 1);
    QCOMPARE(r.findings.first().morph, QString("Clown"));
    // The comparison allows 1e-12 of floating-point error. On failure it prints the value to 15
    // digits.
    QVERIFY2(qAbs(r.findings.first().after - after) < 1e-12,
             qPrintable(QString::number(r.findings.first().after, 'g', 15)));
    QCOMPARE(r.morphAfter, morphAfter);
    QVERIFY(r.changed());
}

void HetProofTest::sixNormalsFromAVisual() {
    const genetics::HetProofResult r =
        proofOf("50% possible het Clown", genetics::Sex::Female,
                {proofClutch("BP24-1*F2", "M1", "Clown", QStringList(6, "Normal"))});
    // "possible het" is read as a plain het, and the 50% before is kept as an exact fraction.
    QCOMPARE(r.morphBefore, QString("50% het Clown"));
    QCOMPARE(r.findings.first().before, genetics::Fraction(1, 2));
    // The reasoning names the clutch, what hatched, both cases and the rule.
    const QString why = r.reasoning.join('\n');
    QVERIFY2(why.contains("Clutch BP24-1*F2 with M1 (Clown): 6 hatchlings recorded, 6 not showing Clown."),
             qPrintable(why));
    // 1.56% is (1/2)^6 = 1/64 = 1.5625%, rounded.
    QVERIFY(why.contains("If F2 is het Clown (50% before): the chance of these hatchlings is 1.56%."));
    QVERIFY(why.contains("If F2 is not het Clown (50% before): the chance of these hatchlings is 100%."));
    QVERIFY(why.contains("By Bayes' rule: 50% × 1.56% ÷ (50% × 1.56% + 50% × 100%) = 1.5% het Clown."));
}

void HetProofTest::nothingToProve() {
    // Certain hets, or no hatchling recorded: the morph stays.
    genetics::HetProofResult r =
        proofOf("Pastel het Clown", genetics::Sex::Female, {proofClutch("C1", "M1", "Clown", {"Clown"})});
    QVERIFY(r.findings.isEmpty());
    QVERIFY(!r.changed());
    QVERIFY(r.reasoning.join('\n').contains("no possible het to prove"));
    // All four young lack a morph, so a finding is made but its chance stays at the 2/3 it was
    // before, and the morph text is unchanged.
    r = proofOf("66% het Clown", genetics::Sex::Male, {proofClutch("C1", "F1", "Clown", {}, 4)});
    QCOMPARE(r.findings.size(), 1);
    QCOMPARE(r.findings.first().after, 2.0 / 3.0);
    QVERIFY(!r.changed());
    QVERIFY(r.reasoning.join('\n').contains("No hatchling of F2 has a recorded morph yet"));
}

void HetProofTest::youngThatCannotComeFromThePairing() {
    // A Clown from a normal mate: neither case gives it.
    const genetics::HetProofResult r =
        proofOf("50% het Clown", genetics::Sex::Female, {proofClutch("C1", "M1", "Normal", {"Clown"})});
    // A Normal mate makes a Clown young impossible whether F2 is het or not. The morphs are left
    // alone rather than dividing by zero.
    QVERIFY(!r.changed());
    QVERIFY(r.reasoning.join('\n').contains("cannot all come from these pairings"));
}

void HetProofTest::sexLinkedGeneReadsTheYoungsSex() {
    // An XY gene: a daughter gets her father's X and one of her mother's, a son only one of his
    // mother's. The mother is the possible het, the father a visual.
    const auto young = [](const QList<std::pair<const char*, const char*>>& morphAndSex) {
        // proofClutch always writes sex "U", so the hatchlings are added here with their given
        // sexes and named H1, H2 and so on.
        ProofClutch c = proofClutch("C1", "M1", "Lavender", {});
        for (const auto& [morph, sex] : morphAndSex)
            c.hatchlings << ProofClutch::Hatchling{QString("H%1").arg(c.hatchlings.size() + 1), morph, sex};
        return QList<ProofClutch>{c};
    };
    // findings.value(0) returns a default finding if the list is empty, so a missing finding fails
    // the comparison instead of crashing.
    const auto after = [](const QList<ProofClutch>& clutches) {
        return proofOf("50% het Lavender", genetics::Sex::Female, clutches).findings.value(0).after;
    };
    // A Lavender young of either sex needs a Lavender X from the mother, so it proves her het. Two
    // normal daughters give 0.5·1/4 ÷ (0.125 + 0.5) = 1/5.
    QCOMPARE(after(young({{"Lavender", "F"}})), 1.0);
    QCOMPARE(after(young({{"Lavender", "M"}})), 1.0);
    // Two normal daughters: half each if she is het.
    QVERIFY(qAbs(after(young({{"Normal", "F"}, {"Normal", "F"}})) - 1.0 / 5.0) < 1e-12);
    // One normal son: half if she is het.
    QVERIFY(qAbs(after(young({{"Normal", "M"}})) - 1.0 / 3.0) < 1e-12);
    // Of unknown sex: either way half, so the same.
    QVERIFY(qAbs(after(young({{"Normal", "U"}})) - 1.0 / 3.0) < 1e-12);
}

#include "TestMain.h"
TOVAN_TEST_GUILESS_MAIN(HetProofTest)
#include "HetProofTest.moc"
