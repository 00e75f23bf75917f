// Calculated values: arithmetic on numbers, money and dates, today's date, named formulas in texts,
// conditions and sorts, and totals over a group.
#include "ReportFixture.h"
#include "reports/engine/ReportError.h"

using namespace tovan;
using test::ReportFixture;

namespace {

// "Today" is fixed at 2024-03-31 for every run.
const QDateTime printedAt(QDate(2024, 3, 31), QTime(9, 0));

// A1: bought for 40, sold for 125.50, born 2022-03-31, fed 2024-03-01 (30 days ago) and
// 2024-03-02 (29 days ago); B2: no cost, sold for 80, fed 2024-02-29 (31 days ago), a clutch of 8
// eggs, 6 good; C3: nothing sold, a clutch with no eggs.
struct Collection : ReportFixture {
    Collection() {
        addAnimal("A1", "Ann");
        addAnimal("B2", "Bob", "M");
        addAnimal("C3", "Cid");
        exec("UPDATE master SET Cost = 40, DOB = '2022-03-31' WHERE Id = 'A1'");
        exec("UPDATE master2 SET SoldPrice = 125.5 WHERE Id = 'A1'");
        exec("UPDATE master2 SET SoldPrice = 80 WHERE Id = 'B2'");
        addActivity("A1", "2024-03-01", "Feed", {{"FoodQty", 2}, {"TotalAssociatedCost", 3}});
        addActivity("A1", "2024-03-02", "Feed", {{"FoodQty", 4}, {"TotalAssociatedCost", 5}});
        addActivity("B2", "2024-02-29", "Feed", {{"FoodQty", 1}, {"TotalAssociatedCost", 1.5}});
        addActivity("B2", "2024-01-10", "Clutch", {{"NumEggsLaid", 8}, {"NumEggsGood", 6}});
        addActivity("C3", "2024-01-11", "Clutch", {{"NumEggsLaid", 0}, {"NumEggsGood", 0}});
        // Chore dates as the racks keep them: five days ago, never, in the future, no real day.
        exec("INSERT INTO rack (Rackid, C, R, lastwater, lastspot, lastsub) VALUES "
             "('R1', 2, 2, '20240326', NULL, '20240405'), ('R2', 2, 2, '20240231', '', '20240330')");
    }

    // With own true the report's own selection applies; otherwise selecting() supplies the given
    // selection lines. The fixed printedAt makes Today 2024-03-31 in every formula. The result is
    // the page's texts in order.
    QStringList run(const QString& body, const QStringList& selection = {}, bool own = true) {
        const QString path = writeReport("calc.rpt", body);
        reports::RunInput in = own ? input() : selecting(selection);
        in.printedAt = printedAt;
        return texts(render(path, in));
    }
};

// Master joined to Master2, one row per animal, sorted by ID.
const QString animals = R"(table Master.db
table Master2.db on Master.Id = Master2.Id
sort Master.Id
)";
// Only Feed activity rows, sorted by animal and then by date: A1 on Mar 1 and Mar 2, then B2 on
// Feb 29.
const QString feedings = R"(table Master.db
table Activity.db on Master.Id = Activity.Id
selection {Activity.Activity} = "Feed"
sort Master.Id
sort Activity.Date
)";

} // namespace

class CalculatedValuesTest : public QObject {
    Q_OBJECT

private slots:
    // One Collection is built for all slots and dropped in cleanupTestCase.
    void initTestCase() { m_c = std::make_unique<Collection>(); }
    void cleanupTestCase() { m_c.reset(); }
    void shows_data();
    void shows();
    void selects_data();
    void selects();
    void totalsOfAGroup();
    void subreportTotalsStayWithTheirMainRow();
    void noRowsCountAsNone();
    void refused_data();
    void refused();

private:
    std::unique_ptr<Collection> m_c;
};

void CalculatedValuesTest::shows_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("shown");

    // A1: 125.50 - 40 = 85.50. B2 has no cost and C3 has neither value, so their difference is
    // empty and only the ID shows.
    QTest::newRow("profit = price - cost, money")
        << animals + R"(formula Profit = {Master2.SoldPrice} - {Master.Cost}
band detail height=12pt
  text at=0,0 size=3,12pt "{Master.Id} {@Profit:money}"
end
)" << QStringList{"A1 85.50", "B2", "C3"};
    // B2: 80 - 0 = 80.00, and C3: 0 - 0 = 0.00. The total is 85.50 + 80.00 + 0.00 = 165.50.
    QTest::newRow("an empty cost counted as nothing with IfEmpty")
        << animals + R"(formula Profit = IfEmpty({Master2.SoldPrice}, 0) - IfEmpty({Master.Cost}, 0)
band detail height=12pt
  text at=0,0 size=3,12pt "{Master.Id} {@Profit:money}"
end
band reportfooter height=12pt
  text at=0,0 size=3,12pt "Total {Sum(@Profit):money}"
end
)" << QStringList{"A1 85.50", "B2 80.00", "C3 0.00", "Total 165.50"};
    // 132 - 69.1 prints as 62.9 rather than with a long binary tail, and 1/3 shows 15 significant
    // digits.
    QTest::newRow("a difference of decimals shows no binary noise")
        << animals + R"(formula Gain = 132 - 69.1
formula Third = 1 / 3
band detail height=12pt when {Master.Id} = "A1"
  text at=0,0 size=3,12pt "{@Gain} {@Third}"
end
)" << QStringList{"62.9 0.333333333333333"};
    // A1's meals give 3/2 = 1.5 and 5/4 = 1.25, and B2's gives 1.5/1 = 1.5. Whole numbers are not
    // truncated when divided.
    QTest::newRow("unit cost; whole numbers divide as decimals")
        << feedings + R"(formula Unit = {Activity.TotalAssociatedCost} / {Activity.FoodQty}
band detail height=12pt
  text at=0,0 size=3,12pt "{Master.Id} {@Unit} {@Unit:money}"
end
)" << QStringList{"A1 1.5 1.50", "A1 1.25 1.25", "B2 1.5 1.50"};
    // B2: 6/8 * 100 = 75.0. C3 divides 0 by 0, which gives an empty value instead of an error.
    QTest::newRow("hatch rate in percent; no eggs leaves it empty")
        << R"(table Activity.db
selection {Activity.Activity} = "Clutch"
sort Activity.Id
formula Rate = {Activity.NumEggsGood} / {Activity.NumEggsLaid} * 100
band detail height=12pt
  text at=0,0 size=3,12pt "{Activity.Id} {@Rate:number(1)}"
end
)" << QStringList{"B2 75.0", "C3"};
    // A1's Mar 1 meal is 30 days ago and due Mar 31; Mar 2 is 29 days ago. B2's Feb 29 meal is 31
    // days ago and due Mar 30, since 2024 is a leap year. Plain dates show as MM/dd/yyyy.
    QTest::newRow("days since a date, a date some days on, today")
        << feedings + R"(formula Days = Today - {Activity.Date}
formula Due = {Activity.Date} + 30
band detail height=12pt
  text at=0,0 size=3,12pt "{@Days} {@Due} {@Due:date(yyyy-MM-dd)}"
end
)" << QStringList{"30 03/31/2024 2024-03-31", "29 04/01/2024 2024-04-01", "31 03/30/2024 2024-03-30"};
    // A1 has lived 731 days, and 731 / 365.25 is about 2.0014, which rounds to 2.0 and shows as
    // "2". B2 and C3 have no birth date, so both values are empty.
    QTest::newRow("age in years from the birth date, rounded")
        << animals + R"(formula Age = Round((Today - {Master.DOB}) / 365.25, 1)
formula Born = Year({Master.DOB})
band detail height=12pt
  text at=0,0 size=3,12pt "{Master.Id} {@Age} {@Born}"
end
)" << QStringList{"A1 2 2022", "B2", "C3"};
    // A1's profit of 85.5 gives Loss -85.5 and Good Yes. B2 and C3 have an empty profit, so Loss
    // is empty and the comparison is false, showing No.
    QTest::newRow("a formula using one above it, a condition as a formula, negation")
        << animals + R"(formula Profit = {Master2.SoldPrice} - {Master.Cost}
formula Loss = -{@Profit}
formula Good = {@Profit} > 50
band detail height=12pt
  text at=0,0 size=3,12pt "{Master.Id} {@Loss} {@Good:yesno}"
end
)" << QStringList{"A1 -85.5 Yes", "B2 No", "C3 No"};
    // A1 is not "M" and its cost of 40 exceeds 10, giving 40. B2 is male, giving 80. C3's empty
    // cost fails "> 10", giving 0. Total: 40 + 80 + 0 = 120.
    QTest::newRow("If: a value by a condition, summed; an empty field meets no condition")
        << animals + R"(formula Paid = If({Master.Sex} = "M", {Master2.SoldPrice}, If({Master.Cost} > 10, {Master.Cost}, 0))
formula Kind = If({Master.Sex} = "M", "male", "other")
band detail height=12pt
  text at=0,0 size=3,12pt "{Master.Id} {@Paid} {@Kind}"
end
band reportfooter height=12pt
  text at=0,0 size=3,12pt "Total {Sum(@Paid)}"
end
)" << QStringList{"A1 40 other", "B2 80 male", "C3 0 other", "Total 120"};
    // section(0, 2) keeps only the tables and the selection of feedings, so sorting by @Days,
    // descending, is the only sort: 31, 30, 29.
    QTest::newRow("sorted by a formula, largest first")
        << feedings.section('\n', 0, 2) + R"(
formula Days = Today - {Activity.Date}
sort @Days desc
band detail height=12pt
  text at=0,0 size=3,12pt "{Master.Id} {@Days}"
end
)" << QStringList{"B2 31", "A1 30", "A1 29"};
    // R1: water 5 days ago, empty spot, sub 5 days ahead, so -5. R2: "20240231" is no real day and
    // '' is empty, so both are blank; sub on 2024-03-30 is 1 day ago. An ISO text date is also
    // read, giving 10.
    QTest::newRow("dates kept as text: days since, never, the future, no real day")
        << R"(table rack.db
sort rack.Rackid
formula Water = Today - Date({rack.lastwater})
formula Spot = Today - Date({rack.lastspot})
formula SubDone = Date({rack.lastsub})
formula Sub = Today - {@SubDone}
formula Iso = Today - Date("2024-03-21")
band detail height=12pt
  text at=0,0 size=3,12pt "{rack.Rackid} water {@Water} spot {@Spot} sub {@SubDone:date(yyyy-MM-dd)} {@Sub} {@Iso}"
end
)" << QStringList{"R1 water 5 spot sub 2024-04-05 -5 10", "R2 water spot sub 2024-03-30 1 10"};
    // Min and Max compare the values as dates, from Feb 29 to Mar 2. Avg of FoodQty is (2 + 4 + 1)
    // / 3 = 2.33.
    QTest::newRow("text totals: Min, Max of dates, Avg")
        << feedings + R"(band reportfooter height=12pt
  text at=0,0 size=3,12pt "{Min(Activity.Date)} {Max(Activity.Date)} {Avg(Activity.FoodQty):number(2)}"
end
)" << QStringList{"02/29/2024 03/02/2024 2.33"};
}

void CalculatedValuesTest::shows() {
    QFETCH(QString, body);
    QFETCH(QStringList, shown);
    QCOMPARE(m_c->run(body), shown);
}

// Each formula becomes the inner part of a selection that first keeps Feed rows.
void CalculatedValuesTest::selects_data() {
    QTest::addColumn<QStringList>("formula");
    QTest::addColumn<QStringList>("rows");

    // A1's Mar 1 meal is exactly 30 days ago and is kept. Its Mar 2 meal, 29 days ago, is not.
    // B2's is 31 days ago.
    QTest::newRow("30 or more days ago: the boundary day is in")
        << QStringList{"Today - {Activity.Date} >= 30"} << QStringList{"A1 03/01/2024", "B2 02/29/2024"};
    QTest::newRow("the same with the date on the left")
        << QStringList{"{Activity.Date} <= Today - 30"} << QStringList{"A1 03/01/2024", "B2 02/29/2024"};
    // Mar 1 + 1 equals the text "03/02/2024", which is read as that date.
    QTest::newRow("a date some days on compared with a date text")
        << QStringList{R"({Activity.Date} + 1 = "03/02/2024")"} << QStringList{"A1 03/01/2024"};
    // A1 gives 3*2-1 = 5 and 5*2-1 = 9, both above 4. B2 gives 1.5*2-1 = 2.
    QTest::newRow("arithmetic on money") << QStringList{"{Activity.TotalAssociatedCost} * 2 - 1 > 4"}
                                         << QStringList{"A1 03/01/2024", "A1 03/02/2024"};
    QTest::newRow("a named formula") << QStringList{"{@Days} < 30"} << QStringList{"A1 03/02/2024"};
    // (10 - 6) * FoodQty = 8 holds only where FoodQty is 2, which is A1's Mar 1 meal.
    QTest::newRow("precedence: * before -, parentheses first")
        << QStringList{"(10 - 2 * 3) * {Activity.FoodQty} = 8"} << QStringList{"A1 03/01/2024"};
}

void CalculatedValuesTest::selects() {
    QFETCH(QStringList, formula);
    QFETCH(QStringList, rows);
    const QString body = R"(table Master.db
table Activity.db on Master.Id = Activity.Id
formula Days = Today - {Activity.Date}
sort Master.Id
sort Activity.Date
band detail height=12pt
  text at=0,0 size=3,12pt "{Master.Id} {Activity.Date}"
end
)";
    // The selection is three lines: the Feed test with an opening parenthesis, the formula, and
    // the closing parenthesis.
    QCOMPARE(m_c->run(body, QStringList{"{Activity.Activity} = \"Feed\" and ("} + formula + QStringList{")"}, false),
             rows);
}

void CalculatedValuesTest::totalsOfAGroup() {
    // Per animal: a group footer only where its food cost passes 4, and a mark on the animals
    // whose latest meal is 30 or more days ago (a total of the group, shown in its header).
    const QString body = feedings.section('\n', 0, 2) + R"(
group Master.Id
sort Activity.Date
band groupheader 1 height=12pt
  text at=0,0 size=3,12pt "{Master.Id}"
  text at=3,0 size=1,12pt "HUNGRY" when Today - Max({Activity.Date}) >= 30
end
band detail height=12pt
  text at=0,0 size=3,12pt "{Activity.Date}" when {Activity.TotalAssociatedCost} = Max({Activity.TotalAssociatedCost})
end
band groupfooter 1 height=12pt when Sum({Activity.TotalAssociatedCost}) > 4
  text at=0,0 size=3,12pt "{Master.Id} cost {Sum(Activity.TotalAssociatedCost):money}"
end
band reportfooter height=12pt when Count() = 3
  text at=0,0 size=3,12pt "three meals"
end
)";
    // A1's costs sum to 3 + 5 = 8 > 4, so its footer shows; B2's 1.5 does not. A1's latest meal is
    // 29 days ago, so no HUNGRY mark, while B2's is 31. The detail shows only each group's
    // costliest meal, and the report holds three meals.
    QCOMPARE(m_c->run(body), (QStringList{"A1", "03/02/2024", "A1 cost 8.00", "B2", "HUNGRY", "02/29/2024",
                                          "three meals"}));
}

void CalculatedValuesTest::subreportTotalsStayWithTheirMainRow() {
    const QString body = R"(table Master.db
sort Master.Id
subreport meals
  table Activity.db
  link Activity.Id = Master.Id
  selection {Activity.Activity} = "Feed"
  formula Share = {Activity.TotalAssociatedCost} / Sum({Activity.TotalAssociatedCost}) * 100
  band detail height=12pt
    text at=0,0 size=3,12pt "{@Share:integer}%"
  end
  band reportfooter height=12pt when Count() > 1
    text at=0,0 size=3,12pt "{Count} meals"
  end
end
band detail height=12pt
  text at=0,0 size=1,12pt "{Master.Id}"
  subreport meals at=1,0 size=3,12pt
end
)";
    // A1: 3/8 = 37.5% shows 38 and 5/8 = 62.5% shows 63. B2's single meal is 100% and has no
    // footer, since Count() > 1 fails. C3 has no meals at all.
    QCOMPARE(m_c->run(body), (QStringList{"A1", "38%", "63%", "2 meals", "B2", "100%", "C3"}));
}

void CalculatedValuesTest::noRowsCountAsNone() {
    // A sub-report that finds nothing for its main row, and a report that finds nothing at all:
    // their totals are those of no rows, so "nothing yet" lines can show.
    const QString sub = R"(table Master.db
sort Master.Id
subreport meals
  table Activity.db
  link Activity.Id = Master.Id
  selection {Activity.Activity} = "Feed"
  band reportfooter height=12pt when Count() = 0
    text at=0,0 size=3,12pt "no meals yet"
  end
  band reportfooter height=12pt
    text at=0,0 size=3,12pt "{Count} meals" when Count() > 0
    text at=0,0 size=3,12pt "nothing spent" when Sum({Activity.TotalAssociatedCost}) = 0
  end
end
band detail height=12pt
  text at=0,0 size=1,12pt "{Master.Id}"
  subreport meals at=1,0 size=3,12pt
end
)";
    // C3 finds no rows, so Count() is 0 and Sum() over nothing is 0, and both "nothing yet" lines
    // show. A1's sum of 8 hides "nothing spent".
    QCOMPARE(m_c->run(sub), (QStringList{"A1", "2 meals", "B2", "1 meals", "C3", "no meals yet", "nothing spent"}));
    const QString none = R"(table Master.db
selection {Master.Id} = "Z9"
band detail height=12pt
  text at=0,0 size=1,12pt "{Master.Id}"
end
band reportfooter height=12pt
  text at=0,0 size=3,12pt "No animals match." when Count() = 0
  text at=0,1 size=3,12pt "never shown" when Count() > 0 or {Master.Id} = "Z9"
end
)";
    // With no rows, {Master.Id} is empty and equals nothing, so the "Z9" test fails even though
    // the selection asked for Z9.
    QCOMPARE(m_c->run(none), QStringList{"No animals match."});
}

void CalculatedValuesTest::refused_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("message");

    // A minimal detail band appended to each body so that only the line under test can fail.
    const QString band = "band detail height=12pt\n  text at=0,0 size=3,12pt \"{Master.Id}\"\nend\n";
    QTest::newRow("a total cannot pick rows")
        << "table Master.db\nselection Count() > 1\n" + band
        << "line 2, column 11: A total such as Count() cannot pick rows: use it after \"when\" in a band or in a formula.";
    QTest::newRow("two dates do not add up")
        << "table Master.db\nformula X = {Master.DOB} + {Master.DateIn}\n" + band
        << "line 2, column 26: \"+\" does not work on a date and a date.";
    QTest::newRow("a text is no number") << "table Master.db\nformula X = {Master.Name} * 2\n" + band
                                         << "line 2, column 27: \"*\" does not work on a text and a number.";
    QTest::newRow("Date() of a date") << "table Master.db\nformula X = Date({Master.DOB})\n" + band
                                      << "line 2, column 13: Date() reads a text such as \"20240131\", not a date.";
    QTest::newRow("a formula used above its line")
        << "table Master.db\nformula A = {@B} + 1\nformula B = 2\n" + band
        << "line 2, column 13: There is no formula {@B} above this line: write formula B = ... first.";
    // Formula names are compared ignoring case, so "a" repeats "A".
    QTest::newRow("a formula named twice") << "table Master.db\nformula A = 1\nformula a = 2\n" + band
                                           << "line 3, column 9: The formula a is already defined.";
    QTest::newRow("a total inside a total")
        << "table Master.db\nformula A = Sum(Max({Master.Cost}))\n" + band
        << "line 2, column 13: A total cannot hold another total.";
    QTest::newRow("If without a condition") << "table Master.db\nformula X = If({Master.Cost}, 1, 2)\n" + band
                                            << "line 2, column 13: If() first takes a condition, not a number.";
    QTest::newRow("If of two kinds") << "table Master.db\nformula X = If({Master.Cost} > 1, 1, {Master.DOB})\n" + band
                                     << "line 2, column 13: If() gives one kind of value, not a number and a date.";
    QTest::newRow("no name") << "table Master.db\nformula = 1\n" + band
                             << "line 2, column 1: Write: formula Name = calculation, for example formula Profit = "
                                "{Master.SoldPrice} - {Master.Cost}.";
    QTest::newRow("group by a formula") << "table Master.db\nformula A = 1\ngroup @A\n" + band
                                        << "line 3, column 7: A group is a field, not a formula; sort by {@A} instead.";
}

void CalculatedValuesTest::refused() {
    QFETCH(QString, body);
    QFETCH(QString, message);
    try {
        m_c->run(body);
        QFAIL("no error");
    } catch (const reports::ReportError& e) {
        // Everything up to "calc.rpt, " is cut away, leaving the "line L, column C: ..." part to
        // compare.
        QCOMPARE(e.message().section("calc.rpt, ", 1), message);
    }
}

#include "TestMain.h"
TOVAN_TEST_MAIN(CalculatedValuesTest)
#include "CalculatedValuesTest.moc"
