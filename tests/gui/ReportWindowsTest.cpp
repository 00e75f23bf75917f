// The report windows on their own: the parameter prompt, the preview and the desktop printer
// service on a computer with no printer.
#include "CapturingPrinter.h"
#include "ScriptedPrompter.h"
#include "reports/DesktopPrinterService.h"
#include "reports/ParameterDialog.h"
#include "reports/PreviewWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tovan;
using reports::ParameterDefinition;
using Kind = ParameterDefinition::Kind;

namespace {

// Three pages of A4 with a line of text each.
reports::RenderedReport threePages() {
    // Only the file name of sourcePath is used later, when no export name is set
    // (lifetimeactivityall.pdf).
    reports::RenderedReport r;
    r.sourcePath = "/somewhere/Reports/lifetimeactivityall.rpt";
    // A4 portrait with 36-point margins on every side; the items below are placed in points inside
    // those margins.
    r.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                           QPageLayout::Point);
    // Each page holds a text line and a black-filled rectangle, so a rendered page must have dark
    // pixels.
    for (int i = 1; i <= 3; ++i) {
        reports::PageItem text;
        text.kind = reports::PageItem::Kind::Text;
        text.rect = QRectF(36, 36, 300, 40);
        text.text = QString("Page text %1").arg(i);
        text.font = QFont("Sans", 24);
        text.pen = QPen(Qt::black);
        reports::PageItem box;
        box.kind = reports::PageItem::Kind::Rect;
        box.rect = QRectF(36, 100, 200, 100);
        box.pen = QPen(Qt::black);
        box.brush = QBrush(Qt::black);
        // The page's items are given in drawing order: text first, then the box.
        r.pages << reports::RenderedPage{{text, box}};
    }
    return r;
}

// Samples every second pixel in both directions, a quarter of the image, and counts those with
// gray level under 100. The test only needs a count well above zero for a drawn page, not an exact
// figure.
int darkPixels(const QPixmap& pix) {
    const QImage image = pix.toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (qGray(image.pixel(x, y)) < 100)
                ++dark;
    return dark;
}

} // namespace

class ReportWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void parameterAnswers();
    void parameterRefusals_data();
    void parameterRefusals();
    void previewPagesAndZoom();
    void previewPrintAndExport();
    void noPrinterInstalled();
};

void ReportWindowsTest::parameterAnswers() {
    test::ScriptedPrompter p;
    // Each prompt pairs a definition with its offered choices. The Animal prompt's true flag makes
    // it a checked list, param1, and the date prompts have no choices.
    const QList<reports::ParameterPrompt> prompts = {
        {{0, "Activity", Kind::Text, "Select an activity", false, {}}, {"Feed", "Shed", "Soak"}},
        {{1, "Animal", Kind::Text, "Select Animals to Chart", true, {}}, {"A-1", "A-2", "A-3"}},
        {{2, "DateRange", Kind::DateRange, "", false, {}}, {}},
        {{3, "StartDate", Kind::Date, "Start date", false, {}}, {}}};
    // The display format passed in is used by the date edits, as the 02/29/2024 text check shows.
    ui::ParameterDialog d(p, "pick.rpt", prompts, "MM/dd/yyyy");
    d.show();
    auto* kind = d.findChild<QComboBox*>("param0");
    QVERIFY(kind && kind->isEditable());
    QCOMPARE(kind->currentText(), QString("Feed")); // the first choice is proposed
    // Index 2 is "Soak"; the combo is editable, but here a listed choice is picked.
    kind->setCurrentIndex(2);
    auto* animals = d.findChild<QListWidget*>("param1");
    QCOMPARE(animals->count(), 3);
    // A click on the first row toggles its check, and the third row is checked directly, so the
    // answer is A-1 and A-3 while A-2 stays unchecked.
    QTest::mouseClick(animals->viewport(), Qt::LeftButton, {}, animals->visualItemRect(animals->item(0)).center());
    animals->item(2)->setCheckState(Qt::Checked);
    // A date-range prompt with empty prompt text is titled by its name.
    QCOMPARE(d.findChild<QWidget*>("param2Box")->property("title").toString(), QString("DateRange"));
    d.findChild<QDateEdit*>("param2From")->setDate(QDate(2024, 2, 1));
    d.findChild<QDateEdit*>("param2To")->setDate(QDate(2024, 2, 29));
    QCOMPARE(d.findChild<QDateEdit*>("param2To")->text(), QString("02/29/2024"));
    // A single date comes back in the from field of its answer.
    d.findChild<QDateEdit*>("param3")->setDate(QDate(2023, 12, 24));

    const auto answers = d.answers();
    QVERIFY(answers);
    QCOMPARE(answers->value(0).values, QStringList{"Soak"});
    QCOMPARE(answers->value(1).values, QStringList({"A-1", "A-3"}));
    QCOMPARE(answers->value(2).from, QDate(2024, 2, 1));
    QCOMPARE(answers->value(2).to, QDate(2024, 2, 29));
    QCOMPARE(answers->value(3).from, QDate(2023, 12, 24));
    // Reading valid answers shows no message.
    QVERIFY(p.shown().isEmpty());

    // "Select All" then "Clear All" on the list.
    QTest::mouseClick(d.findChild<QPushButton*>("param1All"), Qt::LeftButton);
    QCOMPARE(d.answers()->value(1).values, QStringList({"A-1", "A-2", "A-3"}));
    d.accept();
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void ReportWindowsTest::parameterRefusals_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("no text") << int(Kind::Text) << "Please enter a value for \"Pick one\".";
    // -1 is no real kind; it stands for a text prompt with the multi-choice flag set and choices A
    // and B, none of them checked.
    QTest::newRow("nothing checked") << -1 << "Please choose at least one value for \"Pick one\".";
    QTest::newRow("range backwards") << int(Kind::DateRange) << "The first date of \"Pick one\" is after its last date.";
}

// A missing or impossible answer is told, and the dialog stays open with what was chosen.
void ReportWindowsTest::parameterRefusals() {
    QFETCH(int, kind);
    QFETCH(QString, message);
    test::ScriptedPrompter p;
    // A negative kind becomes a Text prompt with the multi-choice flag on, so the dialog shows a
    // checked list instead of a text field.
    ParameterDefinition paramDef{0, "X", kind < 0 ? Kind::Text : Kind(kind), "Pick one", kind < 0, {}};
    ui::ParameterDialog d(p, "x.rpt", {{paramDef, kind < 0 ? QStringList{"A", "B"} : QStringList{}}}, "dd/MM/yyyy");
    d.show();
    if (paramDef.kind == Kind::DateRange) {
        d.findChild<QDateEdit*>("param0From")->setDate(QDate(2024, 5, 2));
        // The from date is set one day after the to date, so the range runs backwards.
        d.findChild<QDateEdit*>("param0To")->setDate(QDate(2024, 5, 1));
    }
    // accept() refuses: the warning is shown, the dialog stays visible, and result() stays
    // Rejected.
    d.accept();
    QCOMPARE(p.shown(), QStringList{"warning: " + message});
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

void ReportWindowsTest::previewPagesAndZoom() {
    test::ScriptedPrompter p;
    test::CapturingPrinter printer;
    // No export title and no printer; only the first and last fields differ from the print test.
    reports::PreviewSettings settings{"Crpe1", "", "", false};
    ui::PreviewWindow w(threePages(), settings, printer, p);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* label = w.findChild<QLabel*>("pageLabel");
    // The label counts from 1, while page() counts from 0: Last Page on three pages gives page()
    // 2.
    QCOMPARE(label->text(), QString("Page 1 of 3"));
    QVERIFY(!w.findChild<QToolButton*>("priorPage")->isEnabled());
    QTest::mouseClick(w.findChild<QToolButton*>("nextPage"), Qt::LeftButton);
    QCOMPARE(label->text(), QString("Page 2 of 3"));
    QTest::mouseClick(w.findChild<QToolButton*>("lastPage"), Qt::LeftButton);
    QCOMPARE(w.page(), 2);
    QVERIFY(!w.findChild<QToolButton*>("nextPage")->isEnabled());
    // PageUp steps back one page and Home goes to the first.
    QTest::keyClick(&w, Qt::Key_PageUp);
    QCOMPARE(w.page(), 1);
    QTest::keyClick(&w, Qt::Key_Home);
    QCOMPARE(w.page(), 0);

    // The page is drawn: the text and the black box leave dark pixels on white.
    auto* sheet = w.findChild<QLabel*>("sheet");
    // The size at 100% is the baseline for the zoom checks.
    const QSize at100 = sheet->pixmap().size();
    QVERIFY(darkPixels(sheet->pixmap()) > 100);
    w.setZoom(ui::PreviewWindow::Percent200);
    // At 200% the width is twice the baseline, within 2 pixels for rounding of the page size.
    QVERIFY(qAbs(sheet->pixmap().width() - at100.width() * 2) <= 2); // rounding of the page size
    w.setZoom(ui::PreviewWindow::WholePage);
    // Whole Page scales the sheet so its height fits inside the page area.
    QVERIFY(sheet->pixmap().height() <= w.findChild<QWidget*>("pageArea")->height());
    QVERIFY(!w.isWindowModified());

    // Esc closes it, wherever the focus is.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Esc is sent to whichever widget has focus, or to the window if none does, and must close the
    // window either way.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
}

void ReportWindowsTest::previewPrintAndExport() {
    test::ScriptedPrompter p;
    test::CapturingPrinter printer;
    QTemporaryDir dir;
    // This preview has an export title and a named printer, and the final flag is true, unlike the
    // unnamed preview below.
    reports::PreviewSettings settings{"Crpelifetimeactivityallanimals", "Activity report", "Label Writer", true};
    ui::PreviewWindow w(threePages(), settings, printer, p);
    // The window is never shown; the button click still prints. The job goes to the capturing
    // printer, with the stored printer name and all three pages.
    QTest::mouseClick(w.findChild<QPushButton*>("printBtn"), Qt::LeftButton);
    QCOMPARE(printer.jobs.size(), 1);
    QCOMPARE(printer.jobs.first().printer, QString("Label Writer"));
    QCOMPARE(printer.jobs.first().report.pages.size(), 3);

    QCOMPARE(w.suggestedExportName(), QString("Activity report.pdf"));
    // The save dialog's answer is queued before the click that asks for it. A name without an
    // extension gets .pdf appended.
    p.answer(QString(dir.path() + "/activity")); // no extension given: .pdf is added
    QTest::mouseClick(w.findChild<QPushButton*>("exportBtn"), Qt::LeftButton);
    // The save dialog is the only prompt the export shows.
    QCOMPARE(p.shown(), QStringList{"saveFile: Export"});
    QFile pdf(dir.path() + "/activity.pdf");
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A written PDF starts with the "%PDF-" header bytes.
    QVERIFY(pdf.read(5) == "%PDF-");

    // Without an export name the report file's name is offered; a cancelled pick writes nothing.
    ui::PreviewWindow unnamed(threePages(), {"Crpe1", "", "", false}, printer, p);
    QCOMPARE(unnamed.suggestedExportName(), QString("lifetimeactivityall.pdf"));
    // An empty answer is a cancelled save dialog; nothing is written, so the folder still holds
    // only activity.pdf.
    p.answer(QString());
    unnamed.exportPdf();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"activity.pdf"});
}

// A computer without any printer, and one whose stored printer has gone.
void ReportWindowsTest::noPrinterInstalled() {
    test::ScriptedPrompter p;
    // The lambda supplies the installed printer names, here none, so there is no default printer
    // either.
    ui::DesktopPrinterService service(p, [] { return QStringList(); });
    QVERIFY(service.printerNames().isEmpty());
    QVERIFY(service.defaultPrinterName().isEmpty());

    // Answering No to the no-printer question prints nothing, and the question is the only prompt.
    p.answerNo();
    service.print(threePages(), QString());
    QCOMPARE(p.shown(), QStringList{"confirm: " + ui::DesktopPrinterService::noPrinterQuestion()});
    QVERIFY(p.shown().first().contains("No printer is installed on this computer."));

    QTemporaryDir dir;
    p.clear();
    // Yes to the question, then a file name for the save dialog: with no printer installed the
    // report is saved as a PDF instead. The two answers match the two prompts counted below.
    p.answerYes();
    p.answer(QString(dir.path() + "/cards.pdf"));
    service.print(threePages(), "Office Laser"); // a named printer is as absent as the default
    QCOMPARE(p.shown().size(), 2);
    QFile pdf(dir.path() + "/cards.pdf");
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");

    // The stored printer is not installed here: the keeper is offered the one that is.
    test::ScriptedPrompter q;
    // With one printer installed, it is the default.
    ui::DesktopPrinterService labels(q, [] { return QStringList{"Label Printer"}; });
    QCOMPARE(labels.defaultPrinterName(), QString("Label Printer"));
    q.answerNo();
    labels.print(threePages(), "Office Laser");
    // texts() gives prompt text without the kind prefix that shown() adds. Answering No to this
    // offer prints nothing.
    QCOMPARE(q.texts(), QStringList{"The printer \"Office Laser\" is not installed on this computer.\n\n"
                                    "Would you like to print on \"Label Printer\" instead?"});
}

#include "TestMain.h"
TOVAN_TEST_MAIN(ReportWindowsTest)
#include "ReportWindowsTest.moc"
