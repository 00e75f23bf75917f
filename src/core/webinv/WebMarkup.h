#pragma once

#include <QString>
#include <QStringList>

namespace tovan::webinv {

// The lines of mark-up the web inventory writes. Every record value is HTML-escaped here, so a
// name or note holding mark-up shows as text on the keeper's public page.
namespace WebMarkup {

QString commonNameName(const QString& commonName); // blanks removed, made safe for a folder
QString morphName(const QString& morph);           // blanks removed, "%" -> "pct.", "Normal" when empty
QString sexName(const QString& sex);                // blanks removed, made safe for a folder
// Removes what a folder name cannot hold, separators, and a name made only of points.
QString safeFolderName(const QString& name);
// "Call for Info." for -1, else the value as text.
QString priceText(const QVariant& askingPrice);

QString dateLine(const QString& date);
QString commonNameLink(const QString& cn);
QString homeLink(const QString& home);
QString commonNameHeader(const QString& cn);
QString morphLink(const QString& cn, const QString& morph);
QString morphHeader(const QString& cn, const QString& morph);
// Empty for a sex name other than M, F, U.
QString sexLink(const QString& morph, const QString& sex);
QString sexHeader(const QString& cn, const QString& morph, const QString& sex);
QStringList animalBlock(const QString& code, const QString& price);

struct AnimalFacts {
    QString code, species, commonName, sex, dob, locality, morph, price;
};
QString animalHeader(const AnimalFacts& a);

struct HistoryFacts {
    QString date, activity, foodType, foodQty, foodState, weight;
    bool refused = false;
};
QString feedingLine(const HistoryFacts& h);
QString measurementLine(const HistoryFacts& h);
QString footer(const QString& makerAddress);

} // namespace WebMarkup

} // namespace tovan::webinv
