/*
 * Rewrites one SQLite-style SQL statement into text PostgreSQL accepts. The tokenizer splits the
 * statement into typed tokens and stops at the first semicolon. Two passes then turn COLLATE
 * NOCASE and LIKE into tovan_nocase calls on both sides of the comparison. A final pass lowercases
 * names, renumbers ? parameters as $n and records facts about the statement. The operand helpers
 * walk the token list around an index, skipping spaces and comments; each rewrite inserts tokens,
 * so the passes move their loop index by the number of tokens added.
 */
#include "PgDialect.h"

#include <QList>

namespace tovan::store::engine {

namespace {

// Raw tokens fall to the default case of the final pass, so they are neither lowercased nor
// requoted; the rewrites use them for text that must reach the server exactly as written.
enum class Tok { Word, Quoted, String, Param, Punct, Space, Comment, Raw }; // Raw: text we wrote, sent as it is

struct Token {
    Tok kind;
    // For Quoted the text is the bare name, with its quotes removed and doubled quotes undone; a
    // String keeps its single quotes, so string literals pass through untouched.
    QString text;
};

// Digits count as word characters, so a number comes out as a Word token (the final pass skips
// words starting with a digit), and "1.5" splits into "1", "." and "5".
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Joining the tokens' text gives back the input up to its first semicolon, except that Quoted
// tokens lose their quotes. The rest goes to `trailing`, trimmed and with leading semicolons
// dropped: "SELECT 1; ; SELECT 2" leaves "SELECT 2". A semicolon inside a string, quoted name or
// comment does not count, because those are consumed whole first.
QList<Token> tokenize(const QString& sql, QString& trailing) {
    QList<Token> out;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const int start = i;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            // An unterminated quote runs to the end of the text.
            while (i < n) {
                if (sql.at(i) == c) {
                    if (i + 1 < n && sql.at(i + 1) == c) { // doubled: the character itself
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            const QString text = sql.mid(start, i - start);
            if (c == QLatin1Char('\''))
                out << Token{Tok::String, text};
            else
                out << Token{Tok::Quoted, text.mid(1, text.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""))};
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // The newline is left to start the next Space token.
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            out << Token{Tok::Comment, sql.mid(start, i - start)};
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            // An unclosed block comment swallows the rest of the text.
            i = end < 0 ? n : end + 2;
            out << Token{Tok::Comment, sql.mid(start, i - start)};
        } else if (c == QLatin1Char('?')) {
            // "?3" is a numbered parameter; a bare "?" keeps the text "?".
            ++i;
            while (i < n && sql.at(i).isDigit())
                ++i;
            out << Token{Tok::Param, sql.mid(start, i - start)};
        } else if (c.isSpace()) {
            while (i < n && sql.at(i).isSpace())
                ++i;
            out << Token{Tok::Space, sql.mid(start, i - start)};
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(sql.at(i)))
                ++i;
            out << Token{Tok::Word, sql.mid(start, i - start)};
        } else if (c == QLatin1Char(';')) {
            trailing = sql.mid(i + 1).trimmed();
            while (trailing.startsWith(QLatin1Char(';')))
                trailing = trailing.mid(1).trimmed();
            break;
        } else {
            ++i;
            // two-character operators stay one token, so an operand search never splits them
            if (i < n) {
                // So "<=" becomes one Punct token, while "<" followed by a space stays a single
                // character.
                const QString two = sql.mid(start, 2);
                if (two == QLatin1String("||") || two == QLatin1String("<=") || two == QLatin1String(">=") ||
                    two == QLatin1String("<>") || two == QLatin1String("!=") || two == QLatin1String("=="))
                    ++i;
            }
            out << Token{Tok::Punct, sql.mid(start, i - start)};
        }
    }
    return out;
}

bool isWord(const Token& t, const char* word) {
    return t.kind == Tok::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
bool isPunct(const Token& t, const char* p) { return t.kind == Tok::Punct && t.text == QLatin1String(p); }
bool blank(const Token& t) { return t.kind == Tok::Space || t.kind == Tok::Comment; }

// Index of the nearest token before i that is not space or comment, or -1; nextSolid mirrors it
// and returns t.size() when there is none.
int prevSolid(const QList<Token>& t, int i) {
    --i;
    while (i >= 0 && blank(t.at(i)))
        --i;
    return i;
}

int nextSolid(const QList<Token>& t, int i) {
    ++i;
    while (i < t.size() && blank(t.at(i)))
        ++i;
    return i;
}

bool isOperandToken(const Token& t) {
    return t.kind == Tok::Quoted || t.kind == Tok::String || t.kind == Tok::Param || t.kind == Tok::Word;
}

// The first token of the operand ending at token `end`: a name (qualified or not), a parameter,
// a literal, a parenthesised group or a function call. -1 when there is none.
int operandStart(const QList<Token>& t, int end) {
    if (end < 0)
        return -1;
    int start = end;
    if (isPunct(t.at(end), ")")) {
        // depth counts closing parentheses seen while walking back; the "(" that brings it to zero
        // is the match, and reaching the first token without one gives -1.
        int depth = 0;
        for (int i = end; i >= 0; --i) {
            if (isPunct(t.at(i), ")"))
                ++depth;
            else if (isPunct(t.at(i), "(") && --depth == 0) {
                start = i;
                break;
            }
            if (i == 0)
                return -1;
        }
        // A name just before the group makes it a call, so "lower ( x )" starts at "lower".
        const int fn = prevSolid(t, start);
        if (fn >= 0 && (t.at(fn).kind == Tok::Word || t.at(fn).kind == Tok::Quoted))
            start = fn;
        return start;
    }
    if (!isOperandToken(t.at(end)))
        return -1;
    // a.b, "a"."b"
    for (;;) {
        // Walks back over "owner ." pairs: for "a"."b" ending at b, the start moves to a.
        const int dot = prevSolid(t, start);
        if (dot < 0 || !isPunct(t.at(dot), "."))
            break;
        const int owner = prevSolid(t, dot);
        if (owner < 0 || !(t.at(owner).kind == Tok::Word || t.at(owner).kind == Tok::Quoted))
            break;
        start = owner;
    }
    return start;
}

// The last token of the operand starting at token `begin`.
int operandEnd(const QList<Token>& t, int begin) {
    if (begin >= t.size())
        return -1;
    int end = begin;
    // A parenthesised group ends at its matching ")", or gives -1 if it never closes.
    if (isPunct(t.at(begin), "(")) {
        int depth = 0;
        for (int i = begin; i < t.size(); ++i) {
            if (isPunct(t.at(i), "("))
                ++depth;
            else if (isPunct(t.at(i), ")") && --depth == 0)
                return i;
        }
        return -1;
    }
    if (!isOperandToken(t.at(begin)))
        return -1;
    for (;;) {
        const int after = nextSolid(t, end);
        // Only a bare word directly followed by "(" is a call; if its parentheses never close, the
        // operand is just the word.
        if (after < t.size() && isPunct(t.at(after), "(") && end == begin && t.at(begin).kind == Tok::Word) {
            const int close = operandEnd(t, after);
            return close < 0 ? end : close;
        }
        if (after < t.size() && isPunct(t.at(after), ".")) {
            const int member = nextSolid(t, after);
            if (member < t.size() && (t.at(member).kind == Tok::Word || t.at(member).kind == Tok::Quoted)) {
                end = member;
                continue;
            }
        }
        return end;
    }
}

// Operators that bind tighter than LIKE: an operand of LIKE spans them.
bool isBinaryOperator(const Token& t) {
    static const QStringList ops{QStringLiteral("||"), QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                 QStringLiteral("/"),  QStringLiteral("%"), QStringLiteral("&"), QStringLiteral("|")};
    return t.kind == Tok::Punct && ops.contains(t.text);
}

// Extends the operand forward across binary operators, so in "b || '%'" it ends at '%'; it stops
// at the first operator with no operand after it.
int expressionEnd(const QList<Token>& t, int begin) {
    int end = operandEnd(t, begin);
    while (end >= 0) {
        const int op = nextSolid(t, end);
        if (op >= t.size() || !isBinaryOperator(t.at(op)))
            break;
        const int further = operandEnd(t, nextSolid(t, op));
        if (further < 0)
            break;
        end = further;
    }
    return end;
}

int expressionStart(const QList<Token>& t, int end) {
    int start = operandStart(t, end);
    while (start >= 0) {
        const int op = prevSolid(t, start);
        if (op < 0 || !isBinaryOperator(t.at(op)))
            break;
        const int further = operandStart(t, prevSolid(t, op));
        if (further < 0)
            break;
        start = further;
    }
    return start;
}

// Two tokens more before `from` (and one after `to`).
void wrap(QList<Token>& t, int from, int to) {
    // ")" goes in first so inserting at `from` cannot shift `to + 1`; the name is inserted at
    // `from` last so that it lands before the "(".
    t.insert(to + 1, Token{Tok::Punct, QStringLiteral(")")});
    t.insert(from, Token{Tok::Punct, QStringLiteral("(")});
    t.insert(from, Token{Tok::Word, QStringLiteral("tovan_nocase")});
}

bool isComparison(const Token& t) {
    static const QStringList ops{QStringLiteral("="),  QStringLiteral("=="), QStringLiteral("<>"), QStringLiteral("!="),
                                 QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">=")};
    return t.kind == Tok::Punct && ops.contains(t.text);
}

// x COLLATE NOCASE -> tovan_nocase(x) COLLATE "C". The collation rules the whole comparison, as it
// does in SQLite: the other side of it is folded too.
void rewriteNoCase(QList<Token>& t) {
    for (int i = 0; i < t.size(); ++i) {
        if (!isWord(t.at(i), "COLLATE"))
            continue;
        const int name = nextSolid(t, i);
        if (name >= t.size() || !(isWord(t.at(name), "NOCASE") ||
                                  (t.at(name).kind == Tok::Quoted && t.at(name).text.compare(
                                      QLatin1String("nocase"), Qt::CaseInsensitive) == 0)))
            continue;
        const int end = prevSolid(t, i);
        const int start = operandStart(t, end);
        // The collation becomes "C" even when no operand is found; as a Raw token it escapes the
        // final pass's lowercasing.
        t[name] = Token{Tok::Raw, QStringLiteral("\"C\"")};
        if (start < 0)
            continue;
        int rightBegin = -1, rightEnd = -1, leftBegin = -1, leftEnd = -1;
        const int after = nextSolid(t, name);
        // The right side is an operand after the collation and a comparison, as in "x COLLATE
        // NOCASE = y".
        if (after < t.size() && isComparison(t.at(after))) {
            rightBegin = nextSolid(t, after);
            rightEnd = operandEnd(t, rightBegin);
        }
        const int before = prevSolid(t, start);
        if (before >= 0 && isComparison(t.at(before))) {
            leftEnd = prevSolid(t, before);
            leftBegin = operandStart(t, leftEnd);
        }
        // Wraps run from the highest indexes down, so each wrap leaves the indexes of the later
        // ones in place.
        if (rightEnd >= 0)
            wrap(t, rightBegin, rightEnd);
        wrap(t, start, end);
        if (leftBegin >= 0) {
            wrap(t, leftBegin, leftEnd);
            // i is the COLLATE token's index, and each wrap before it adds three tokens ahead of
            // it. For "a = b COLLATE NOCASE" (COLLATE at 6), both wraps lie before it, so COLLATE
            // ends at 12 and the text becomes tovan_nocase(a) = tovan_nocase(b) collate "C".
            i += 3;
        }
        i += 3;
    }
}

// a [NOT] LIKE b [ESCAPE e] -> tovan_nocase(a) [NOT] LIKE tovan_nocase(b) ESCAPE (e or none)
void rewriteLike(QList<Token>& t) {
    for (int i = 0; i < t.size(); ++i) {
        if (!isWord(t.at(i), "LIKE"))
            continue;
        int like = i;
        const int rightBegin = nextSolid(t, like);
        const int rightEnd = expressionEnd(t, rightBegin);
        int leftEnd = prevSolid(t, like);
        // A NOT between the left operand and LIKE belongs to the operator, not the operand.
        if (leftEnd >= 0 && isWord(t.at(leftEnd), "NOT"))
            leftEnd = prevSolid(t, leftEnd);
        const int leftBegin = expressionStart(t, leftEnd);
        if (rightEnd < 0 || leftBegin < 0)
            continue;
        const int afterRight = nextSolid(t, rightEnd);
        const bool escaped = afterRight < t.size() && isWord(t.at(afterRight), "ESCAPE");
        // Without a clause PostgreSQL treats backslash as LIKE's escape character; ESCAPE '' turns
        // escaping off, as SQLite's LIKE has no escape unless one is given.
        if (!escaped)
            t.insert(rightEnd + 1, Token{Tok::Raw, QStringLiteral(" ESCAPE ''")});
        wrap(t, rightBegin, rightEnd);
        wrap(t, leftBegin, leftEnd);
        // The right operand's last token moved by five (three from the left wrap, two from its
        // own), so rightEnd + 6 is its closing ")" and scanning resumes after it.
        i = rightEnd + 6;
    }
}

// Any word token equal to one of these, anywhere in the statement and in any case, marks it as
// writing, even a name spelled like one. INTO and FOR catch forms such as SELECT ... INTO and
// SELECT ... FOR UPDATE.
const QStringList& writingWords() {
    static const QStringList words{
        QStringLiteral("INSERT"), QStringLiteral("UPDATE"),   QStringLiteral("DELETE"), QStringLiteral("CREATE"),
        QStringLiteral("DROP"),   QStringLiteral("ALTER"),    QStringLiteral("TRUNCATE"), QStringLiteral("GRANT"),
        QStringLiteral("REVOKE"), QStringLiteral("COPY"),     QStringLiteral("CALL"),   QStringLiteral("DO"),
        QStringLiteral("LOCK"),   QStringLiteral("SET"),      QStringLiteral("NOTIFY"), QStringLiteral("LISTEN"),
        QStringLiteral("INTO"),   QStringLiteral("EXECUTE"),  QStringLiteral("VACUUM"), QStringLiteral("REINDEX"),
        QStringLiteral("REFRESH"), QStringLiteral("SECURITY"), QStringLiteral("COMMENT"), QStringLiteral("FOR")};
    return words;
}

} // namespace

PgStatementText translateForPostgres(const QString& sql) {
    PgStatementText out;
    // Only the first statement is translated; whatever follows its semicolon is handed back in
    // out.trailing.
    QList<Token> t = tokenize(sql, out.trailing);
    rewriteNoCase(t);
    rewriteLike(t);

    int firstWord = -1;
    bool hasReturning = false;
    bool writes = false;
    int nextParam = 0;
    for (int i = 0; i < t.size(); ++i) {
        Token& tok = t[i];
        switch (tok.kind) {
        case Tok::Word:
            // A word starting with a digit is a number: it is left as it is and can never be the
            // first word.
            if (tok.text.at(0).isDigit())
                break;
            if (firstWord < 0)
                firstWord = i;
            if (isWord(tok, "RETURNING"))
                hasReturning = true;
            if (isWord(tok, "rowid"))
                out.mentionsRowKey = true;
            if (writingWords().contains(tok.text, Qt::CaseInsensitive))
                writes = true;
            {
                const QString lower = tok.text.toLower();
                // A word with capitals is always recorded under its lowercase form, and an
                // all-lowercase word only when that form has no entry yet, so a later lowercase
                // spelling never displaces an earlier one with capitals.
                if (lower != tok.text || !out.spellings.contains(lower))
                    out.spellings.insert(lower, tok.text);
                tok.text = lower;
            }
            break;
        case Tok::Quoted: {
            const int before = prevSolid(t, i);
            if (before >= 0 && isWord(t.at(before), "collate")) { // a collation's name keeps its case
                tok.text = QLatin1Char('"') + QString(tok.text).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                           QLatin1Char('"');
                break;
            }
            // A quoted name is lowercased too, so "Name" and Name reach the same column, as both
            // do in SQLite.
            const QString lower = tok.text.toLower();
            out.spellings.insert(lower, tok.text);
            if (lower == QLatin1String("rowid"))
                out.mentionsRowKey = true;
            tok.text = QLatin1Char('"') + QString(lower).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                       QLatin1Char('"');
            break;
        }
        case Tok::Param: {
            // "?N" takes number N, and a bare "?" takes one more than the highest number seen so
            // far: "?2, ?" gives $2, $3, and "?, ?" gives $1, $2.
            const int n = tok.text.size() > 1 ? tok.text.mid(1).toInt() : nextParam + 1;
            nextParam = std::max(nextParam, n);
            // parameters is the highest number used, not a count of markers.
            out.parameters = std::max(out.parameters, n);
            tok.text = QLatin1Char('$') + QString::number(n);
            break;
        }
        default: break;
        }
    }
    const bool isInsert = firstWord >= 0 && isWord(t.at(firstWord), "insert");
    const QString first = firstWord >= 0 ? t.at(firstWord).text : QString();
    // A statement is read-only only when it starts with select, with or values and holds no
    // writing word; `first` is already lower case because the loop lowercased it.
    out.readOnly = !writes && (first == QLatin1String("select") || first == QLatin1String("with") ||
                               first == QLatin1String("values"));
    for (const Token& tok : t)
        out.text += tok.text;
    // An INSERT without its own RETURNING gets RETURNING rowid, the row key every table carries,
    // so the new row's key comes back as a result row.
    if (isInsert && !hasReturning) {
        out.text += QStringLiteral(" RETURNING rowid");
        out.returnsRowKey = true;
    }
    return out;
}

} // namespace tovan::store::engine
