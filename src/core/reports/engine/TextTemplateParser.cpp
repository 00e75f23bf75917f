/*
 * Parses one token of report text into TextTemplate parts: runs of literal text, and parts for
 * fields, parameters, named formulas, totals and special values, each with an optional format.
 * Braces mark a part, and doubled braces stand for a brace. Control-character codes are turned
 * straight into literal text. Errors go to the line's fail at the column of the character that
 * caused them, using the token's per-character columns where they are known.
 */
#include "TextTemplateParser.h"

#include <QRegularExpression>

namespace tovan::reports {

namespace {

using Kind = TextPart::Kind;

const QMap<QString, Kind>& specials() {
    // Keys are lower-case; parse looks them up with the inner text lowered, so {PageNumber} and
    // {pagenumber} both match.
    static const QMap<QString, Kind> m{{QStringLiteral("pagenumber"), Kind::PageNumber},
                                       {QStringLiteral("totalpages"), Kind::TotalPages},
                                       {QStringLiteral("printdate"), Kind::PrintDate},
                                       {QStringLiteral("printtime"), Kind::PrintTime},
                                       {QStringLiteral("reporttitle"), Kind::ReportTitle},
                                       {QStringLiteral("recordnumber"), Kind::RecordNumber},
                                       {QStringLiteral("count"), Kind::Count},
                                       {QStringLiteral("scandelimiter"), Kind::ScanDelimiter},
                                       {QStringLiteral("morphkey"), Kind::MorphKey}};
    return m;
}

// {Char(30)}, {Enter}, {Tab}, {Esc}, {Ctrl+6}: a control character, as a scanner's keyboard sends it
// (Ctrl+letter 1-26, Ctrl+[ 27, Ctrl+\ 28, Ctrl+] 29, Ctrl+6 or Ctrl+^ 30, Ctrl+- or Ctrl+_ 31).
// Gives -1 for anything else, -2 for a Char() out of range.
int controlCode(const QString& inner) {
    static const QRegularExpression charRe(QStringLiteral("^char\\s*\\(\\s*(\\d+)\\s*\\)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = charRe.match(inner);
    if (m.hasMatch()) {
        // More than three digits counts as out of range before toInt, so Char(1000) gives -2, as
        // do Char(0) and Char(128).
        const int code = m.captured(1).size() > 3 ? 0 : m.captured(1).toInt();
        return code >= 1 && code <= 127 ? code : -2;
    }
    const QString lower = inner.toLower();
    if (lower == QLatin1String("enter"))
        return 13;
    if (lower == QLatin1String("tab"))
        return 9;
    if (lower == QLatin1String("esc"))
        return 27;
    // Only "ctrl+" followed by exactly one character qualifies: {Ctrl+c} gives 3 and {Ctrl+^}
    // gives 30.
    if (!lower.startsWith(QLatin1String("ctrl+")) || lower.size() != 6)
        return -1;
    const QChar key = inner.at(5).toUpper();
    if (key >= QLatin1Char('A') && key <= QLatin1Char('Z'))
        return key.unicode() - 'A' + 1;
    static const QMap<QChar, int> keys{{QLatin1Char('['), 27}, {QLatin1Char('\\'), 28}, {QLatin1Char(']'), 29},
                                       {QLatin1Char('6'), 30}, {QLatin1Char('^'), 30}, {QLatin1Char('-'), 31},
                                       {QLatin1Char('_'), 31}};
    return keys.value(key, -1);
}

} // namespace

bool TextTemplateParser::isKnownFormat(const QString& format) {
    static const QRegularExpression re(
        QStringLiteral("^(money|date|yesno|check|truefalse|upper|lower|integer|number|"
                       "number\\(\\d\\)|date\\([^()]+\\)|flag\\([^()]*\\)|code\\(\\d{1,2}\\))$"),
        QRegularExpression::CaseInsensitiveOption);
    // An empty format means none was written, and it is accepted. number(n) takes one digit and
    // code(n) one or two.
    return format.isEmpty() || re.match(format).hasMatch();
}

TextTemplate TextTemplateParser::parse(const ReportFileLine& line, const ReportFileLine::Token& token) {
    TextTemplate out;
    const QString& s = token.text;
    // Characters beyond the recorded columns fall back to the token's own column.
    const auto columnOf = [&](int i) { return i < token.charColumns.size() ? token.charColumns.at(i) : token.column; };
    QString literal;
    // flush turns the pending literal into a text part. It runs before each non-literal part and
    // at the end, so the text keeps its order.
    const auto flush = [&] {
        if (!literal.isEmpty()) {
            TextPart p;
            p.text = literal;
            out.parts << p;
            literal.clear();
        }
    };
    int i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('}')) {
            // "}}" stands for one "}"; a lone "}" is reported.
            if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('}')) {
                literal += c;
                i += 2;
                continue;
            }
            line.fail(columnOf(i), QStringLiteral("\"}\" without \"{\": write \"}}\" for a brace."));
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        // "{{" likewise stands for one "{".
        if (i + 1 < s.size() && s.at(i + 1) == QLatin1Char('{')) {
            literal += c;
            i += 2;
            continue;
        }
        // The part ends at the first "}" after its "{", so a part's text cannot itself contain
        // "}".
        const int close = int(s.indexOf(QLatin1Char('}'), i));
        if (close < 0)
            line.fail(columnOf(i), QStringLiteral("\"{\" is not closed by \"}\"."));
        QString inner = s.mid(i + 1, close - i - 1).trimmed();
        const int code = controlCode(inner);
        if (code == -2)
            line.fail(columnOf(i), QStringLiteral("Char() takes a character code from 1 to 127."));
        // A control code becomes one character of the literal, so it joins the text around it
        // rather than forming a part of its own.
        if (code > 0) {
            literal += QChar(code);
            i = close + 1;
            continue;
        }
        flush();
        TextPart part;
        // The format follows the last colon outside parentheses: {Sum(A.B):money}, {PrintDate:date(yyyy)}.
        int depth = 0, colon = -1;
        // The first colon outside parentheses ends the name; any later colon, as in date(HH:mm),
        // belongs to the format.
        for (int k = 0; k < inner.size(); ++k) {
            if (inner.at(k) == QLatin1Char('('))
                ++depth;
            else if (inner.at(k) == QLatin1Char(')'))
                --depth;
            else if (inner.at(k) == QLatin1Char(':') && depth == 0) {
                colon = k;
                break;
            }
        }
        if (colon >= 0) {
            // The name is case-free; a date pattern is not (MM is the month, mm the minute).
            const QString format = inner.mid(colon + 1).trimmed();
            const int open = int(format.indexOf(QLatin1Char('(')));
            // Example: "Date(dd MMM)" becomes "date(dd MMM)": the name is lowered and the pattern
            // kept.
            part.format = open < 0 ? format.toLower() : format.left(open).trimmed().toLower() + format.mid(open);
            inner = inner.left(colon).trimmed();
            // A code is padded to at most 99 places: code(999999999) made a text of a billion zeros.
            static const QRegularExpression wideCode(QStringLiteral("^code\\(\\d{3,}\\)$"));
            // This runs before isKnownFormat, whose pattern also refuses three digits, so this
            // case gets its own message.
            if (wideCode.match(part.format).hasMatch())
                line.fail(columnOf(i), QStringLiteral("\"%1\" pads to too many places: code(n) takes at most 99.")
                                           .arg(part.format));
            if (!isKnownFormat(part.format))
                line.fail(columnOf(i), QStringLiteral("\"%1\" is not a format; known are money, date, date(pattern), "
                                                      "number, number(n), integer, yesno, check, flag(text), "
                                                      "truefalse, upper, lower, code(n).")
                                           .arg(part.format));
        }
        // The part's position is where its "{" stands.
        const SourcePos pos{line.number(), columnOf(i)};
        // Matches forms like Sum(Table.Field) or Avg(@Formula): captures 2 and 3 hold the table
        // and field, or capture 4 the formula name.
        static const QRegularExpression sumRe(
            QStringLiteral("^(sum|avg|min|max)\\s*\\(\\s*(?:([^.()@]+)\\.([^.()]+)|@([^.()]+))\\s*\\)$"),
            QRegularExpression::CaseInsensitiveOption);
        const auto sum = sumRe.match(inner);
        // Order matters: "?" parameters and "@" formulas are taken before the total and
        // special-name tests, and whatever remains must be Table.Field.
        if (inner.startsWith(QLatin1Char('?'))) {
            part.kind = Kind::Parameter;
            part.text = inner.mid(1).trimmed();
        } else if (inner.startsWith(QLatin1Char('@')) && inner.size() > 1) {
            part.kind = Kind::Field;
            // "@" as the table name marks a named formula reference.
            part.field.table = QStringLiteral("@");
            part.field.field = inner.mid(1).trimmed();
            part.field.pos = pos;
        } else if (sum.hasMatch()) {
            part.kind = Kind::Sum;
            // The function name is kept lower-case, in text.
            part.text = sum.captured(1).toLower();
            part.field.table = sum.hasCaptured(4) ? QStringLiteral("@") : sum.captured(2).trimmed();
            part.field.field = sum.hasCaptured(4) ? sum.captured(4).trimmed() : sum.captured(3).trimmed();
            part.field.pos = pos;
        } else if (specials().contains(inner.toLower())) {
            part.kind = specials().value(inner.toLower());
        } else {
            const int dot = int(inner.indexOf(QLatin1Char('.')));
            // Exactly one dot, neither first nor last: "Master.Species" passes, while ".Species",
            // "Master." and "A.B.C" are reported.
            if (dot <= 0 || dot == inner.size() - 1 || inner.indexOf(QLatin1Char('.'), dot + 1) >= 0)
                line.fail(columnOf(i), QStringLiteral("{%1} is neither a field {Table.Field} nor a special value "
                                                      "(PageNumber, TotalPages, PrintDate, PrintTime, ReportTitle, "
                                                      "RecordNumber, Count, Sum(Table.Field), Avg, Min, Max, @Formula, ?Parameter, "
                                                      "Char(n), Enter, Tab, Esc, Ctrl+key, ScanDelimiter, MorphKey).")
                                           .arg(inner));
            part.kind = Kind::Field;
            part.field.table = inner.left(dot).trimmed();
            part.field.field = inner.mid(dot + 1).trimmed();
            part.field.pos = pos;
        }
        out.parts << part;
        i = close + 1;
    }
    flush();
    return out;
}

} // namespace tovan::reports
