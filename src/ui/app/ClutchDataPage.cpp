#include "ClutchDataPage.h"

#include "records/AnimalRecord.h"
#include "store/Database.h"

#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

// The grid's columns, in order.
const char* const historyColumns[] = {"ClutchID",
                                      "FemaleID",
                                      "MaleID",
                                      "Date",
                                      "LiveOrEggs",
                                      "TrackingGenerated",
                                      "N_goodlive",
                                      "N_badlive",
                                      "N_qlive",
                                      "N_totallive",
                                      "N_eggslaidgood",
                                      "N_eggslaidbad",
                                      "N_eggslaidq",
                                      "N_eggslaidtotal",
                                      "FirstEggPiping",
                                      "LastEggPiping",
                                      "ProjectedHatchDate",
                                      "Notes",
                                      "FinalNumberHatchlings",
                                      "FinalNumberLiveBorn",
                                      "Sire2",
                                      "Sire3",
                                      "Sire4",
                                      "Sire5",
                                      "IncubationType",
                                      "malemorph",
                                      "barcode"};

QString cellText(const QVariant& v, store::FieldType type, const QString& dateFormat) {
    if (v.isNull())
        return {};
    switch (type) {
    case store::FieldType::Date: {
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        return d.isValid() ? d.toString(dateFormat) : v.toString();
    }
    case store::FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

} // namespace

ClutchDataPage::ClutchDataPage(records::AnimalRecord& record, QWidget* parent)
    : QWidget(parent), m_record(record), m_model(new QStandardItemModel(this)), m_grid(new QTableView(this)) {
    setObjectName(QStringLiteral("ClutchData"));
    auto* outer = new QVBoxLayout(this);

    auto* history = new QGroupBox(QStringLiteral("Past Reproductive History"), this);
    auto* h = new QVBoxLayout(history);
    m_grid->setObjectName(QStringLiteral("historyGrid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->hide();
    QStringList headers;
    for (const char* c : historyColumns)
        headers << QLatin1String(c);
    m_model->setHorizontalHeaderLabels(headers);
    h->addWidget(m_grid);
    outer->addWidget(history, 1);
}

void ClutchDataPage::refreshHistory() {
    const auto rows = m_record.clutchHistory();
    if (!rows)
        return;
    store::Database& db = m_record.master().database();
    const store::TableDef& layout = db.layout(QStringLiteral("Clutch.DB"));
    // Rows hold every field in the file's order; the grid picks its columns by name.
    QList<int> source;
    QList<store::FieldType> types;
    for (const char* c : historyColumns) {
        int at = -1;
        for (int i = 0; i < layout.fields.size(); ++i)
            if (layout.fields.at(i).name.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
                at = i;
        source << at;
        types << (at >= 0 ? layout.fields.at(at).type : store::FieldType::Text);
    }
    m_model->setRowCount(0);
    for (const QVariantList& row : *rows) {
        QList<QStandardItem*> items;
        for (int c = 0; c < source.size(); ++c) {
            const int at = source.at(c);
            auto* item = new QStandardItem(at >= 0 && at < row.size()
                                               ? cellText(row.at(at), types.at(c), db.dateTextFormat())
                                               : QString());
            item->setEditable(false);
            items << item;
        }
        m_model->appendRow(items);
    }
    m_grid->resizeColumnsToContents();
}

} // namespace tovan::ui
