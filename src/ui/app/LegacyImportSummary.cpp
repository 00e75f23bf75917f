/*
 * Builds a dialog that reports a finished import of older data: the folder it went into, a
 * read-only grid with each table's row count and its fields left empty, the number of photos
 * carried, the settings files copied and, only when there are any, the warnings. The Offer value
 * picks the buttons. OpenNow adds an explanation and a pair of buttons that accept or reject the
 * dialog. Nothing gives a single OK that accepts. The caller therefore tells the keeper's choice
 * apart by whether the dialog was accepted or rejected.
 */
#include "LegacyImportSummary.h"

#include "CommandButton.h"

#include <QDir>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

// Makes one row per summary table, in the summary's order. The grid cannot be edited or selected,
// and the parent widget owns it.
QTableWidget* tablesGrid(const legacy::LegacySummary& summary, QWidget* parent) {
    auto* grid = new QTableWidget(int(summary.tables.size()), 3, parent);
    grid->setObjectName(QStringLiteral("importedTables"));
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("Table"), QStringLiteral("Rows"), QStringLiteral("Fields left empty")});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setWordWrap(true);
    for (int r = 0; r < summary.tables.size(); ++r) {
        const legacy::LegacyTableCount& t = summary.tables.at(r);
        grid->setItem(r, 0, new QTableWidgetItem(t.fileName));
        // The default locale groups digits, so 12345 rows shows as "12,345" under an English
        // locale. It is right-aligned like other numbers.
        auto* rows = new QTableWidgetItem(QLocale().toString(t.rows));
        rows->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, 1, rows);
        // An empty list shows "none"; otherwise the names are joined, so {"Sex", "Weight"} becomes
        // "Sex, Weight".
        auto* empty = new QTableWidgetItem(t.emptyFields.isEmpty() ? QStringLiteral("none")
                                                                    : t.emptyFields.join(QStringLiteral(", ")));
        // The tooltip repeats the text so that a long list squeezed by the column can still be
        // read in full.
        empty->setToolTip(empty->text());
        grid->setItem(r, 2, empty);
    }
    // The first two columns fit their contents and the third takes the remaining width. Rows grow
    // to fit wrapped text.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return grid;
}

} // namespace

LegacyImportSummary::LegacyImportSummary(const legacy::LegacySummary& summary, const QString& dataFolder,
                                         Offer offer, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("legacyImportSummary"));
    setWindowTitle(QStringLiteral("Older Data Imported"));
    auto* layout = new QVBoxLayout(this);
    // Native separators show "C:/data/x" as "C:\data\x" on Windows.
    auto* intro = new QLabel(QStringLiteral("The older data is now in the data folder %1.")
                                 .arg(QDir::toNativeSeparators(dataFolder)),
                             this);
    intro->setObjectName(QStringLiteral("importedInto"));
    intro->setWordWrap(true);
    // The label is selectable so that the folder path can be copied.
    intro->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(intro);
    // Stretch factor 1 gives the grid any extra height when the dialog is enlarged.
    layout->addWidget(tablesGrid(summary, this), 1);

    auto* photos = new QLabel(QStringLiteral("Photos carried: %1").arg(summary.photos), this);
    photos->setObjectName(QStringLiteral("photosCarried"));
    layout->addWidget(photos);
    auto* settings = new QLabel(
        QStringLiteral("Settings files copied: %1")
            .arg(summary.copiedFiles.isEmpty() ? QStringLiteral("none") : summary.copiedFiles.join(QStringLiteral(", "))),
        this);
    settings->setObjectName(QStringLiteral("settingsCopied"));
    settings->setWordWrap(true);
    layout->addWidget(settings);
    // The heading and the list appear only when the import produced warnings.
    if (!summary.warnings.isEmpty()) {
        layout->addWidget(new QLabel(QStringLiteral("Warnings:"), this));
        auto* warnings = new QListWidget(this);
        warnings->setObjectName(QStringLiteral("importWarnings"));
        warnings->setWordWrap(true);
        warnings->addItems(summary.warnings);
        // The list is capped at 110 pixels and scrolls beyond that, so many warnings cannot push
        // the buttons away.
        warnings->setMaximumHeight(110);
        layout->addWidget(warnings);
    }

    if (offer == Offer::OpenNow) {
        auto* choice = new QLabel(QStringLiteral("Open It Now closes the data folder you are working on, which stays "
                                                 "as it is, and opens the imported one; it is opened at every start "
                                                 "from then on."),
                                  this);
        choice->setWordWrap(true);
        layout->addWidget(choice);
    }
    auto* buttons = new QHBoxLayout;
    // The stretch pushes the buttons to the right edge.
    buttons->addStretch();
    if (offer == Offer::OpenNow) {
        QPushButton* open = commandButton(this, QStringLiteral("openImportedBtn"), QStringLiteral("Open It Now"));
        open->setToolTip(QStringLiteral("Close this data folder and open the imported one"));
        QPushButton* stay = commandButton(this, QStringLiteral("keepWorkingBtn"), QStringLiteral("Keep Working Here"));
        // Open accepts and stay rejects.
        connect(open, &QPushButton::clicked, this, &QDialog::accept);
        connect(stay, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(open);
        buttons->addWidget(stay);
        // As the default button, Enter triggers it.
        open->setDefault(true);
    } else {
        QPushButton* ok = commandButton(this, QStringLiteral("okBtn"), QStringLiteral("OK"));
        ok->setMinimumWidth(90);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(ok);
        ok->setDefault(true);
    }
    layout->addLayout(buttons);
    resize(640, 460);
}

} // namespace tovan::ui
