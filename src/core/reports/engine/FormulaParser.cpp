/*
 * Turns the lines of a formula into a FormulaNode tree. Lexer splits every line into positioned
 * tokens in one stream, which ends with a single End token. Parser then reads the stream by
 * recursive descent; from loosest to tightest it handles or, and, not, one comparison or "in", +
 * and -, * and /, unary minus, and operands. Positions come from each line's origin, so any fault
 * throws a ReportError at its token's line and column; no partial tree is returned. A formula with
 * no tokens yields a Formula without a root.
 */
#include "FormulaParser.h"

#include "ReportError.h"

#include <QStringList>
#include <cmath>

namespace tovan::reports {

namespace {

// Numbers keep their written text beside the value for messages, and Date parts use it too.
struct Token {
    enum class Kind { Field, Parameter, Text, Number, Word, Symbol, End };
    Kind kind = Kind::End;
    QString text;      // Field: "Table.Field"; Parameter: name; Text: value; Word/Symbol: as written
    double number = 0;
    SourcePos pos;
};

// Tokens build up across every line() call; finish() moves them out once, ending the stream.
class Lexer {
public:
    Lexer(const QString& where) : m_where(where) {}

    void line(const FormulaLine& line) {
        const QString& s = line.text;
        int i = 0;
        // Columns count from the line's origin: with origin column 5, the character at offset 3 is
        // column 8.
        const auto posAt = [&](int at) { return SourcePos{line.origin.line, line.origin.column + at}; };
        while (i < s.size()) {
            const QChar c = s.at(i);
            if (c.isSpace()) {
                ++i;
                continue;
            }
            const SourcePos pos = posAt(i);
            if (c == QLatin1Char('{')) {
                // The first "}" closes the brace, so braces do not nest and a brace cannot span
                // lines.
                const int close = s.indexOf(QLatin1Char('}'), i);
                if (close < 0)
                    throw ReportError::at(m_where, pos.line, pos.column, QStringLiteral("\"{\" is not closed by \"}\"."));
                const QString inner = s.mid(i + 1, close - i - 1).trimmed();
                if (inner.startsWith(QLatin1Char('@'))) {
                    const QString name = inner.mid(1).trimmed();
                    if (name.isEmpty())
                        throw ReportError::at(m_where, pos.line, pos.column, QStringLiteral("A formula needs a name: {@Name}."));
                    // A formula reference is stored as a Field token with the table "@", which
                    // operand() splits back into FieldRef's "@" table.
                    m_tokens.push_back({Token::Kind::Field, QStringLiteral("@.") + name, 0, pos});
                } else if (inner.startsWith(QLatin1Char('?'))) {
                    const QString name = inner.mid(1).trimmed();
                    if (name.isEmpty())
                        throw ReportError::at(m_where, pos.line, pos.column, QStringLiteral("A parameter needs a name: {?Name}."));
                    m_tokens.push_back({Token::Kind::Parameter, name, 0, pos});
                } else {
                    const int dot = inner.indexOf(QLatin1Char('.'));
                    // Exactly one dot, neither first nor last: "Animal.Name" passes, while
                    // ".Name", "Animal." and "A.B.C" are refused.
                    if (dot <= 0 || dot == inner.size() - 1 || inner.indexOf(QLatin1Char('.'), dot + 1) >= 0)
                        throw ReportError::at(m_where, pos.line, pos.column,
                                              QStringLiteral("{%1} is not a field: write {Table.Field}.").arg(inner));
                    m_tokens.push_back({Token::Kind::Field, inner, 0, pos});
                }
                i = close + 1;
            } else if (c == QLatin1Char('"')) {
                // A doubled quote stands for one quote, so "say ""hi""" gives the text say "hi".
                // The text must close on the same line.
                QString value;
                int j = i + 1;
                bool closed = false;
                while (j < s.size()) {
                    if (s.at(j) == QLatin1Char('"')) {
                        if (j + 1 < s.size() && s.at(j + 1) == QLatin1Char('"')) {
                            value += QLatin1Char('"');
                            j += 2;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    value += s.at(j++);
                }
                if (!closed)
                    throw ReportError::at(m_where, pos.line, pos.column, QStringLiteral("The text is not closed by a double quote."));
                m_tokens.push_back({Token::Kind::Text, value, 0, pos});
                i = j + 1;
            } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < s.size() && s.at(i + 1).isDigit())) {
                int j = i;
                while (j < s.size() && (s.at(j).isDigit() || s.at(j) == QLatin1Char('.')))
                    ++j;
                bool ok = false;
                const double v = s.mid(i, j - i).toDouble(&ok);
                if (!ok)
                    throw ReportError::at(m_where, pos.line, pos.column, QStringLiteral("%1 is not a number.").arg(s.mid(i, j - i)));
                m_tokens.push_back({Token::Kind::Number, s.mid(i, j - i), v, pos});
                i = j;
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                int j = i;
                while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')))
                    ++j;
                m_tokens.push_back({Token::Kind::Word, s.mid(i, j - i), 0, pos});
                i = j;
            } else {
                // Two-character symbols come first, so "<=" is not read as "<" then "=".
                static const QStringList symbols{QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                                 QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                                 QStringLiteral("["),  QStringLiteral("]"),  QStringLiteral(","),
                                                 QStringLiteral("("),  QStringLiteral(")"),
                                                 QStringLiteral("+"),  QStringLiteral("-"),
                                                 QStringLiteral("*"),  QStringLiteral("/")};
                QString found;
                for (const QString& sym : symbols)
                    if (s.mid(i, sym.size()) == sym) {
                        found = sym;
                        break;
                    }
                if (found.isEmpty())
                    throw ReportError::at(m_where, pos.line, pos.column, QStringLiteral("\"%1\" is not understood here.").arg(c));
                m_tokens.push_back({Token::Kind::Symbol, found, 0, pos});
                i += int(found.size());
            }
        }
        m_last = posAt(int(s.size()));
    }

    std::vector<Token> finish() {
        m_tokens.push_back({Token::Kind::End, QString(), 0, m_last});
        return std::move(m_tokens);
    }

private:
    QString m_where;
    std::vector<Token> m_tokens;
    SourcePos m_last{1, 1};
};

// The End token is always last and only operand() takes it, then throws, so peek() never runs past
// the tokens.
class Parser {
public:
    Parser(std::vector<Token> tokens, const QString& where) : m_tokens(std::move(tokens)), m_where(where) {}

    FormulaNode formula() {
        FormulaNode n = orExpr();
        // The whole stream must be used: for example, "a < b < c" stops after one comparison and
        // fails at the second "<".
        if (peek().kind != Token::Kind::End)
            fail(peek(), QStringLiteral("\"%1\" is not expected here.").arg(describe(peek())));
        return n;
    }

private:
    const Token& peek() const { return m_tokens.at(m_at); }
    // "(" then a number and a comma: Date(year, month, day) rather than Date(text).
    bool dateLiteralFollows() const {
        // m_at is on the "(" here, since operand() has already taken "date". Date(2024, 1, 31) is
        // a literal, while Date({T.F}) or Date(2024) is the text function.
        return m_at + 2 < m_tokens.size() && m_tokens.at(m_at + 1).kind == Token::Kind::Number &&
               isSymbol(m_tokens.at(m_at + 2), ",");
    }
    Token take() { return m_tokens.at(m_at++); }
    bool isWord(const Token& t, const char* word) const {
        // Words match in any case, so "AND" and "And" both work.
        return t.kind == Token::Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const Token& t, const char* sym) const {
        return t.kind == Token::Kind::Symbol && t.text == QLatin1String(sym);
    }
    static QString describe(const Token& t) {
        switch (t.kind) {
        case Token::Kind::End: return QStringLiteral("end of formula");
        case Token::Kind::Field: return QLatin1Char('{') + t.text + QLatin1Char('}');
        case Token::Kind::Parameter: return QStringLiteral("{?") + t.text + QLatin1Char('}');
        case Token::Kind::Text: return QLatin1Char('"') + t.text + QLatin1Char('"');
        default: return t.text;
        }
    }
    [[noreturn]] void fail(const Token& t, const QString& what) const {
        throw ReportError::at(m_where, t.pos.line, t.pos.column, what);
    }
    void expectSymbol(const char* sym) {
        if (!isSymbol(peek(), sym))
            fail(peek(), QStringLiteral("\"%1\" expected, found %2.").arg(QLatin1String(sym), describe(peek())));
        take();
    }

    FormulaNode binary(FormulaNode::Kind kind, FormulaNode left, FormulaNode right, SourcePos pos) {
        FormulaNode n;
        n.kind = kind;
        n.pos = pos;
        n.args.push_back(std::move(left));
        n.args.push_back(std::move(right));
        return n;
    }

    // "a and b and c" is one node with three operands, so a long chain does not make a deep tree.
    FormulaNode chain(FormulaNode::Kind kind, const char* word, FormulaNode (Parser::*operand)()) {
        FormulaNode first = (this->*operand)();
        if (!isWord(peek(), word))
            return first;
        // The chain's position is that of its first "and" or "or".
        FormulaNode n;
        n.kind = kind;
        n.pos = peek().pos;
        n.args.push_back(std::move(first));
        while (isWord(peek(), word)) {
            take();
            n.args.push_back((this->*operand)());
        }
        return n;
    }

    // Or binds loosest, so "a or b and c" reads as a or (b and c).
    FormulaNode orExpr() { return chain(FormulaNode::Kind::Or, "or", &Parser::andExpr); }
    FormulaNode andExpr() { return chain(FormulaNode::Kind::And, "and", &Parser::notExpr); }

    // Parentheses and "not" nest; a formula nested deeper than anyone writes is refused before it
    // can exhaust the stack.
    void enter(const Token& at) {
        // Every enter() is matched by a decrease once the nested part is read. A throw ends the
        // parse, so the count needs no restoring then.
        if (++m_depth > maxDepth)
            fail(at, QStringLiteral("The formula is nested too deeply."));
    }

    // "not x" or "-x": the operator taken, then its operand read by `next`.
    FormulaNode prefixed(FormulaNode::Kind kind, FormulaNode (Parser::*next)()) {
        // "not not x" and "- - x" recurse, each level counting once toward the depth limit.
        const Token op = take();
        enter(op);
        FormulaNode n;
        n.kind = kind;
        n.pos = op.pos;
        n.args.push_back((this->*next)());
        --m_depth;
        return n;
    }

    FormulaNode notExpr() {
        if (isWord(peek(), "not"))
            return prefixed(FormulaNode::Kind::Not, &Parser::notExpr);
        return comparison();
    }

    // One comparison at most per level; its sides are arithmetic values.
    FormulaNode comparison() {
        FormulaNode left = additive();
        const Token& t = peek();
        if (t.kind == Token::Kind::Symbol &&
            (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("<") ||
             t.text == QLatin1String("<=") || t.text == QLatin1String(">") || t.text == QLatin1String(">="))) {
            const Token op = take();
            // A comparison's position is its operator's.
            FormulaNode n = binary(FormulaNode::Kind::Compare, std::move(left), additive(), op.pos);
            n.op = op.text;
            return n;
        }
        // "x in [a, b]" gives InList and "x in low to high" gives InRange; the left side is
        // whatever value was read, not only a field.
        if (isWord(t, "in")) {
            const Token in = take();
            FormulaNode n;
            n.pos = in.pos;
            n.args.push_back(std::move(left));
            if (isSymbol(peek(), "[")) {
                take();
                n.kind = FormulaNode::Kind::InList;
                // An empty list (the IDs of an empty rack) selects nothing.
                if (!isSymbol(peek(), "]")) {
                    // List items and range ends are arithmetic values, so a comparison inside them
                    // is refused.
                    n.args.push_back(additive());
                    while (isSymbol(peek(), ",")) {
                        take();
                        n.args.push_back(additive());
                    }
                }
                expectSymbol("]");
            } else {
                n.kind = FormulaNode::Kind::InRange;
                n.args.push_back(additive());
                if (!isWord(peek(), "to"))
                    fail(peek(), QStringLiteral("\"to\" expected, found %1.").arg(describe(peek())));
                take();
                n.args.push_back(additive());
            }
            return n;
        }
        return left;
    }

    // a + b - c and a * b / c, left to right; each further term counts as one level of nesting,
    // so a chain longer than anyone writes is refused like deep parentheses.
    FormulaNode arith(FormulaNode (Parser::*term)(), const char* op1, const char* op2) {
        FormulaNode n = (this->*term)();
        // Each operator raises the depth and the saved value is restored at the end. So a chain of
        // more than 100 operators is refused, and terms read inside a long chain meet the limit
        // sooner.
        const int depth = m_depth;
        while (isSymbol(peek(), op1) || isSymbol(peek(), op2)) {
            const Token op = take();
            enter(op);
            // Left to right: "a - b - c" becomes (a - b) - c.
            n = binary(FormulaNode::Kind::Arith, std::move(n), (this->*term)(), op.pos);
            n.op = op.text;
        }
        m_depth = depth;
        return n;
    }
    FormulaNode additive() { return arith(&Parser::product, "+", "-"); }
    FormulaNode product() { return arith(&Parser::unary, "*", "/"); }
    FormulaNode unary() {
        if (!isSymbol(peek(), "-"))
            return operand();
        return prefixed(FormulaNode::Kind::Negate, &Parser::unary);
    }

    // Sum(x), Avg(x), Min(x), Max(x), Count() or Count(x); Round(x), Round(x, n), Year(d), IfEmpty(x, y),
    // Date(text); If(condition, x, y), whose first value is a condition.
    FormulaNode call(const Token& t, FormulaNode::Kind kind, int least, int most, bool conditionFirst = false) {
        // The caller has already seen the "(".
        take(); // "("
        enter(t);
        FormulaNode n;
        n.kind = kind;
        n.pos = t.pos;
        // The name is lowered, so Sum and SUM both become "sum", the text ExpressionSql compares
        // with.
        n.text = t.text.toLower();
        if (!isSymbol(peek(), ")")) {
            // Only If's first value may be a condition; later values are arithmetic, so a
            // comparison there ends the list early and fails the count or the ")".
            n.args.push_back(conditionFirst ? orExpr() : additive());
            while (isSymbol(peek(), ",")) {
                take();
                n.args.push_back(additive());
            }
        }
        // The count is checked before ")", so Round(1, 2, 3) fails with "Round() takes 1 to 2
        // values." at the name, spelled as written.
        if (int(n.args.size()) < least || int(n.args.size()) > most)
            fail(t, least == most ? QStringLiteral("%1() takes %2 value(s).").arg(t.text).arg(least)
                                  : QStringLiteral("%1() takes %2 to %3 values.").arg(t.text).arg(least).arg(most));
        expectSymbol(")");
        --m_depth;
        return n;
    }

    // Takes exactly one token, then reads more only for calls, IsNull, Date literals and
    // parentheses.
    FormulaNode operand() {
        const Token t = take();
        FormulaNode n;
        n.pos = t.pos;
        switch (t.kind) {
        case Token::Kind::Field: {
            n.kind = FormulaNode::Kind::Field;
            // Split at the first dot, so "@.Name" gives the table "@".
            const int dot = int(t.text.indexOf(QLatin1Char('.')));
            n.field.table = t.text.left(dot).trimmed();
            n.field.field = t.text.mid(dot + 1).trimmed();
            n.field.pos = t.pos;
            return n;
        }
        case Token::Kind::Parameter:
            n.kind = FormulaNode::Kind::Parameter;
            n.text = t.text;
            return n;
        case Token::Kind::Text:
            n.kind = FormulaNode::Kind::Text;
            n.text = t.text;
            return n;
        case Token::Kind::Number:
            n.kind = FormulaNode::Kind::Number;
            n.number = t.number;
            n.text = t.text;
            return n;
        case Token::Kind::Word:
            if (isWord(t, "true") || isWord(t, "false")) {
                n.kind = FormulaNode::Kind::Boolean;
                n.boolean = isWord(t, "true");
                return n;
            }
            if (isWord(t, "today")) {
                n.kind = FormulaNode::Kind::Today;
                return n;
            }
            // Total and function names count only before "(". Otherwise a word such as "sum" on
            // its own reaches the final fail.
            if (isSymbol(peek(), "(")) {
                for (const char* total : {"sum", "avg", "min", "max"})
                    if (isWord(t, total))
                        return call(t, FormulaNode::Kind::Total, 1, 1);
                if (isWord(t, "count"))
                    return call(t, FormulaNode::Kind::Total, 0, 1);
                if (isWord(t, "round"))
                    return call(t, FormulaNode::Kind::Function, 1, 2);
                if (isWord(t, "year"))
                    return call(t, FormulaNode::Kind::Function, 1, 1);
                if (isWord(t, "ifempty"))
                    return call(t, FormulaNode::Kind::Function, 2, 2);
                if (isWord(t, "if"))
                    return call(t, FormulaNode::Kind::Function, 3, 3, true);
            }
            // The argument is read as a single operand, so IsNull({A.B} + 1) is refused: the
            // operand is the field, then ")" is missing.
            if (isWord(t, "isnull") && isSymbol(peek(), "(")) {
                take();
                n.kind = FormulaNode::Kind::IsNull;
                n.args.push_back(operand());
                if (n.args.front().kind != FormulaNode::Kind::Field)
                    fail(t, QStringLiteral("IsNull takes a field: IsNull({Activity.FoodRefused})."));
                expectSymbol(")");
                return n;
            }
            // Date(text): a date stored as text ("20240131", as the racks keep their chores).
            if (isWord(t, "date") && isSymbol(peek(), "(") && !dateLiteralFollows())
                return call(t, FormulaNode::Kind::Function, 1, 1);
            if (isWord(t, "date") && isSymbol(peek(), "(")) {
                take();
                int parts[3] = {0, 0, 0};
                // Each part must be a plain number token, so a negative part is refused. A
                // fraction is cut off, so 2024.9 is read as 2024.
                for (int k = 0; k < 3; ++k) {
                    if (k > 0)
                        expectSymbol(",");
                    const Token num = take();
                    if (num.kind != Token::Kind::Number)
                        fail(num, QStringLiteral("Date(year, month, day) takes three numbers."));
                    // Beyond any year a date can have, and beyond what an int holds.
                    if (!(std::fabs(num.number) <= 100000))
                        fail(num, QStringLiteral("%1 is no part of a date.").arg(num.text));
                    parts[k] = int(num.number);
                }
                expectSymbol(")");
                n.kind = FormulaNode::Kind::Date;
                n.date = QDate(parts[0], parts[1], parts[2]);
                // QDate checks the day, so Date(2024, 2, 30) is refused.
                if (!n.date.isValid())
                    fail(t, QStringLiteral("Date(%1, %2, %3) is not a date.").arg(parts[0]).arg(parts[1]).arg(parts[2]));
                return n;
            }
            // fail() does not return, so the Word case never runs into the Symbol case.
            fail(t, QStringLiteral("\"%1\" is not understood here.").arg(t.text));
        case Token::Kind::Symbol:
            // Parentheses leave no node of their own; the inner expression is returned with its
            // own position.
            if (t.text == QLatin1String("(")) {
                enter(t);
                FormulaNode inner = orExpr();
                expectSymbol(")");
                --m_depth;
                return inner;
            }
            fail(t, QStringLiteral("\"%1\" is not expected here.").arg(t.text));
        case Token::Kind::End: break;
        }
        fail(t, QStringLiteral("The formula ends too early."));
    }

    static constexpr int maxDepth = 100;
    std::vector<Token> m_tokens;
    size_t m_at = 0;
    QString m_where;
    int m_depth = 0;
};

} // namespace

// All lines feed one lexer, so a formula may break across lines anywhere between tokens; the text
// keeps the lines joined by newlines.
Formula FormulaParser::parse(const QList<FormulaLine>& lines, const QString& where) {
    Formula f;
    f.where = where;
    Lexer lexer(where);
    QStringList texts;
    for (const FormulaLine& line : lines) {
        lexer.line(line);
        texts << line.text;
    }
    f.text = texts.join(QLatin1Char('\n'));
    std::vector<Token> tokens = lexer.finish();
    // Only the End token means blank or whitespace-only lines: the Formula keeps its text and
    // `where` but no root.
    if (tokens.size() == 1)
        return f;
    Parser parser(std::move(tokens), where);
    f.root = std::make_shared<FormulaNode>(parser.formula());
    return f;
}

Formula FormulaParser::parse(const QStringList& lines, const QString& where) {
    QList<FormulaLine> numbered;
    for (int i = 0; i < lines.size(); ++i)
        numbered.append({lines.at(i), SourcePos{i + 1, 1}});
    return parse(numbered, where);
}

} // namespace tovan::reports
