/*
 * Builds the fixed HTML lines of the web inventory pages and the folder names they live under.
 * Folder names pass through safeFolderName, and page text mostly passes through esc. sexWord ties
 * the codes M, F and U to their words. For anything else sexLink and sexHeader return an empty
 * string, which the caller treats as nothing to insert.
 */
#include "WebMarkup.h"

#include <QRegularExpression>
#include <QVariant>

#include <cmath>

namespace tovan::webinv::WebMarkup {

namespace {

QString esc(const QString& s) { return s.toHtmlEscaped(); }

QString withoutBlanks(QString s) { return s.remove(QLatin1Char(' ')); }

// Codes are matched exactly and case-sensitively; anything else gives nullptr.
const char* sexWord(const QString& sex, const char* m, const char* f, const char* u) {
    if (sex == QLatin1String("M"))
        return m;
    if (sex == QLatin1String("F"))
        return f;
    if (sex == QLatin1String("U"))
        return u;
    return nullptr;
}

} // namespace

QString safeFolderName(const QString& name) {
    QString out;
    // Drops control characters and the characters Windows refuses in file names, so "a:b?" becomes
    // "ab".
    for (const QChar c : name)
        if (c.unicode() >= 0x20 && !QStringLiteral("<>:\"/\\|?*").contains(c))
            out += c;
    static const QRegularExpression onlyPoints(QStringLiteral("^\\.+$"));
    // A name made only of points, such as "..", becomes empty, and the caller then substitutes a
    // name or stops.
    return onlyPoints.match(out).hasMatch() ? QString() : out;
}

// Only spaces are removed, not other blanks, so "Ball Python" gives "BallPython".
QString commonNameName(const QString& commonName) { return safeFolderName(withoutBlanks(commonName)); }

QString morphName(const QString& morph) {
    // "%" becomes "pct." before filtering, so "50% Het" gives "50pct.Het". A morph with nothing
    // left is filed as Normal.
    const QString name = safeFolderName(withoutBlanks(morph).replace(QLatin1Char('%'), QStringLiteral("pct.")));
    return name.isEmpty() ? QStringLiteral("Normal") : name;
}

QString sexName(const QString& sex) { return safeFolderName(withoutBlanks(sex)); }

QString priceText(const QVariant& askingPrice) {
    const double value = askingPrice.toDouble();
    // Any price above -2 down to -1.0 truncates to -1 and reads as a call for information, while
    // -0.5 does not. A null price gives an empty string rather than 0.
    if (std::trunc(value) == -1.0)
        return QStringLiteral("Call for Info.");
    return askingPrice.isNull() ? QString() : QString::number(value);
}

QString dateLine(const QString& date) {
    return QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available Animals as of - ") +
           esc(date) + QStringLiteral("</b></font></p>");
}

QString commonNameLink(const QString& cn) {
    return QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"4\"><a href=\"../thdinv/") + esc(cn) +
           QStringLiteral("/index.htm\">") + esc(cn) + QStringLiteral("</a></font></p>");
}

// The keeper's own address from webinv.ini, as written.
QString homeLink(const QString& home) {
    return QStringLiteral("<p align=\"left\"><font face=\"Verdana\" size=\"2\"><b><a href=\"") + home +
           QStringLiteral("\">Inventory Home</a></b></font></p>");
}

QString commonNameHeader(const QString& cn) {
    return QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available--") + esc(cn) +
           QStringLiteral("</b></font></p>");
}

QString morphLink(const QString& cn, const QString& morph) {
    // Relative to the common-name page at cn/index.htm, ../cn/morph/ resolves into that page's own
    // morph subfolder.
    return QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"4\"><a href=\"../") + esc(cn) +
           QLatin1Char('/') + esc(morph) + QStringLiteral("/index.htm\">") + esc(morph) + QLatin1Char('-') + esc(cn) +
           QStringLiteral("</a></font></p>");
}

QString morphHeader(const QString& cn, const QString& morph) {
    return QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available-") + esc(morph) +
           QLatin1Char('-') + esc(cn) + QStringLiteral("</b></font></p>");
}

QString sexLink(const QString& morph, const QString& sex) {
    // The words carry a leading blank because they follow the morph directly, as in "Albino
    // Males".
    const char* word = sexWord(sex, " Males", " Females", " Unsexed");
    if (!word)
        return QString();
    // Relative to the morph page at cn/morph/index.htm, ../morph/sex/ resolves into that page's
    // own sex subfolder.
    return QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"4\"><a href=\"../") + esc(morph) +
           QLatin1Char('/') + esc(sex) + QStringLiteral("/index.htm\">") + esc(morph) + QLatin1String(word) +
           QStringLiteral("</a></font></p>");
}

QString sexHeader(const QString& cn, const QString& morph, const QString& sex) {
    const char* word = sexWord(sex, "-(MALES)", "-(FEMALES)", "-(UNSEXED)");
    if (!word)
        return QString();
    return QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"3\"><b>Available-") + esc(morph) +
           QLatin1Char('-') + esc(cn) + QLatin1String(word) + QStringLiteral("</b></font></p>");
}

QStringList animalBlock(const QString& code, const QString& price) {
    const QString c = esc(code);
    // The caller inserts these four lines one after another. The image is code.jpg, the Cardphoto
    // file written beside the sex page.
    return {QStringLiteral("<div align=\"center\"><center><table border=\"2\" cellpadding=\"6\" width=\"500\"><tr><td "
                           "width=\"60%\">"),
            QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"2\">Animal ID: <a href=\"") + c +
                QStringLiteral(".htm\" >") + c + QStringLiteral("</a><br><b>Price: ") + esc(price) +
                QStringLiteral("</b></font></td>"),
            QStringLiteral("<td><a href=\"") + c + QStringLiteral(".htm\" ><img src=\"") + c +
                QStringLiteral(".jpg\" align=\"middle\"></a></font></p>"),
            QStringLiteral("</td></tr></table></center></div>")};
}

QString animalHeader(const AnimalFacts& a) {
    // Shows codecofo.jpg, the cofo picture saved next to the animal's page. The text ends with the
    // label under which the caller places the history lines.
    return QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"4\"><b>Animal ") + esc(a.code) +
           QStringLiteral("</b><br> ") + esc(a.species) + QStringLiteral(" - (") + esc(a.commonName) +
           QStringLiteral(") - Sex: ") + esc(a.sex) + QStringLiteral("<br> ") + QStringLiteral("Date of Birth: ") +
           esc(a.dob) + QStringLiteral("<br> ") + esc(a.locality) + QLatin1Char(' ') + esc(a.morph) +
           QStringLiteral("<br> ") + QStringLiteral("<b>Price: ") + esc(a.price) + QStringLiteral("</b><br>") +
           QStringLiteral("<img src=\"") + esc(a.code) + QStringLiteral("cofo.jpg\"></p><br>") +
           QStringLiteral("<br></font>Feeding history:");
}

QString feedingLine(const HistoryFacts& h) {
    QString form;
    // Only the codes L, FT and PK have a wording; any other state leaves the italic part empty.
    if (h.foodState == QLatin1String("L"))
        form = QStringLiteral("Live");
    else if (h.foodState == QLatin1String("FT"))
        form = QStringLiteral("Frozen/Thawed");
    else if (h.foodState == QLatin1String("PK"))
        form = QStringLiteral("Pre-Killed");
    // The bold tags are written even when the food was not refused, and then enclose nothing.
    return QStringLiteral("<p align=\"left\"><font face=\"Verdana\" size=\"2\">") + esc(h.date) +
           QStringLiteral(" <b>") + esc(h.activity) + QStringLiteral("</b>") + QStringLiteral(" <i>") +
           esc(h.foodType) + QStringLiteral("</i>") + QStringLiteral(" (") + esc(h.foodQty) + QStringLiteral(")") +
           QStringLiteral(" <i>") + form + QStringLiteral("</i>") + QStringLiteral(" <b>") +
           (h.refused ? QStringLiteral("Refused") : QString()) + QStringLiteral("</b>") +
           QStringLiteral("<br></font></p>");
}

QString measurementLine(const HistoryFacts& h) {
    // The caller passes the weight already formatted, and empty when none was recorded, which
    // leaves " grams" alone.
    return QStringLiteral("<hr><p align=\"center\"><font face=\"Verdana\" size=\"3\">") + esc(h.date) +
           QStringLiteral(" <b>") + esc(h.activity) + QStringLiteral(" <i>") + esc(h.weight) +
           QStringLiteral(" grams</i></b>") + QStringLiteral("</font><hr></p>");
}

QString footer(const QString& makerAddress) {
    return QStringLiteral("<p align=\"center\"><font face=\"Verdana\" size=\"1\"><a href=\"") + esc(makerAddress) +
           QStringLiteral("\" target=\"_blank\">Inventory driven by TOVAN.</a></font></p>");
}

} // namespace tovan::webinv::WebMarkup
