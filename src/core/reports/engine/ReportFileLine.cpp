/*
 * Splits one report-file line into tokens and keeps the 1-based column of each, so that every
 * fault names the place it was written. The constructor tokenizes once. rest() and parts() then
 * read the token list and the original text. Each fault goes through fail() and is thrown as a
 * ReportError that carries the file name and line number given at construction.
 */
#include "ReportFileLine.h"

#include "ReportError.h"

namespace tovan::reports {

ReportFileLine::ReportFileLine(const QString& where, int number, const QString& text)
    : m_where(where), m_number(number), m_text(text) {
    // A line whose first non-space character is # is a comment: it keeps no tokens and so counts
    // as blank.
    if (text.trimmed().startsWith(QLatin1Char('#')))
        return;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.column = i + 1;
        // Inside a quoted text a doubled quote stands for one quote character. For "a""b" the text
        // is a"b, and charColumns records the column of the first quote of the pair for that
        // character.
        if (c == QLatin1Char('"')) {
            t.kind = Token::Kind::Text;
            int j = i + 1;
            bool closed = false;
            while (j < text.size()) {
                if (text.at(j) == QLatin1Char('"')) {
                    if (j + 1 < text.size() && text.at(j + 1) == QLatin1Char('"')) {
                        t.text += QLatin1Char('"');
                        t.charColumns << j + 1;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                t.text += text.at(j);
                t.charColumns << j + 1;
                ++j;
            }
            // An unclosed text is reported at the column of its opening quote.
            if (!closed)
                fail(t.column, QStringLiteral("The text is not closed by a double quote."));
            i = j + 1;
        } else if (c == QLatin1Char('=') || c == QLatin1Char(',')) {
            t.kind = Token::Kind::Symbol;
            t.text = c;
            ++i;
        } else {
            // A word runs until a space, a quote, = or a comma, so key=value without spaces still
            // splits into three tokens.
            int j = i;
            while (j < text.size() && !text.at(j).isSpace() && text.at(j) != QLatin1Char('"') &&
                   text.at(j) != QLatin1Char('=') && text.at(j) != QLatin1Char(','))
                ++j;
            t.text = text.mid(i, j - i);
            i = j;
        }
        m_tokens << t;
    }
}

void ReportFileLine::fail(int column, const QString& what) const {
    throw ReportError::at(m_where, m_number, column, what);
}

FormulaLine ReportFileLine::rest() const {
    // With only the keyword, the empty rest is placed one column past the end of the line.
    if (m_tokens.size() < 2)
        return {QString(), SourcePos{m_number, int(m_text.size()) + 1}};
    // The rest starts at the second token: leading spaces are dropped and inner spacing is kept.
    // For "selection  {x} > 1" the text is "{x} > 1", starting at column 12.
    const int from = m_tokens.at(1).column;
    return {m_text.mid(from - 1), SourcePos{m_number, from}};
}

ReportFileLine::Parts ReportFileLine::parts(const QStringList& known, bool allowWhen) const {
    Parts p;
    for (int i = 1; i < m_tokens.size(); ++i) {
        const Token& t = m_tokens.at(i);
        if (t.kind == Token::Kind::Symbol)
            fail(t, QStringLiteral("\"%1\" is not expected here.").arg(t.text));
        // Only a bare word matches here; a quoted "when" is a Text argument. Everything after
        // when, to the end of the line, is the condition, and it ends the reading of parts.
        if (t.kind == Token::Kind::Word && t.text.compare(QLatin1String("when"), Qt::CaseInsensitive) == 0) {
            if (!allowWhen)
                fail(t, QStringLiteral("\"when\" is not allowed here."));
            if (i + 1 >= m_tokens.size())
                fail(t.column, QStringLiteral("A condition is expected after \"when\"."));
            const int from = m_tokens.at(i + 1).column;
            p.when = FormulaLine{m_text.mid(from - 1), SourcePos{m_number, from}};
            break;
        }
        // A setting is a word directly followed by =. For the tokens band, height, =, 0.2in the
        // setting is found at i = 1 and i moves to 3 for the value. The loop's ++i then ends the
        // statement.
        const bool isSetting = t.kind == Token::Kind::Word && i + 1 < m_tokens.size() &&
                               m_tokens.at(i + 1).kind == Token::Kind::Symbol && m_tokens.at(i + 1).text == QLatin1String("=");
        if (!isSetting) {
            p.args << t;
            continue;
        }
        Setting s;
        // Keys are lower-cased before the checks, so Height= and height= on one line count as set
        // twice.
        s.key = t.text.toLower();
        s.column = t.column;
        if (!known.contains(s.key))
            fail(t, QStringLiteral("\"%1\" is not a setting of \"%2\"; known are: %3.")
                        .arg(t.text, keyword(), known.join(QStringLiteral(", "))));
        if (p.settings.contains(s.key))
            fail(t, QStringLiteral("\"%1\" is set twice.").arg(t.text));
        i += 2;
        // Values are a comma-separated list. A missing value after = or after a comma fails at the
        // symbol found there, or one column past the end of the line.
        while (true) {
            if (i >= m_tokens.size() || m_tokens.at(i).kind == Token::Kind::Symbol)
                fail(i < m_tokens.size() ? m_tokens.at(i).column : int(m_text.size()) + 1,
                     QStringLiteral("A value is expected for \"%1\".").arg(t.text));
            s.values << m_tokens.at(i);
            if (i + 1 < m_tokens.size() && m_tokens.at(i + 1).kind == Token::Kind::Symbol &&
                m_tokens.at(i + 1).text == QLatin1String(",")) {
                i += 2;
                continue;
            }
            break;
        }
        p.settings.insert(s.key, s);
    }
    return p;
}

} // namespace tovan::reports
