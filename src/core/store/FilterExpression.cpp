/*
 * Parses a keeper's filter, such as Name = 'Sm*' and (Age > 30 or Active = 'True'), against a
 * table's layout into an immutable tree of nodes. The tree is then written either as a SQL
 * condition with ? placeholders or as a normalized description. The Parser is a recursive descent
 * over a single lookahead token: or binds looser than and, parentheses group, and each leaf
 * compares one known field with a quoted or numeric value, which is checked and converted to its
 * stored form during parsing. sql() and params() each walk the tree separately in the same order,
 * so the n-th placeholder matches the n-th parameter. Blank text builds no tree, which yields
 * TRUE, no parameters and an empty description.
 */
#include "FilterExpression.h"

#include "Database.h"
#include "FieldValue.h"
#include "StoreError.h"

#include <QList>

namespace tovan::store {

// One tree node: an And or Or node uses only children, and a Compare node uses only the fields
// after them. Nodes are shared as const once built.
struct FilterExpression::Node {
    enum class Kind { And, Or, Compare };
    Kind kind = Kind::Compare;
    QList<std::shared_ptr<const Node>> children; // And / Or

    // Compare
    FieldDef field;
    // The operator as tokenized, one of =, <, >, <=, >= or <>; it is written into the SQL
    // unchanged.
    QString op;
    QString literal; // as written, for describe()
    QVariant value;  // stored form; null for ''
    // Set for a quoted value ending in '*'. value then holds the text before the star, and the
    // comparison becomes a prefix test.
    bool prefix = false;
};

namespace {

using Node = FilterExpression::Node;
using NodePtr = std::shared_ptr<const Node>;

// A lexical unit: text holds the unquoted value or name, and pos, used in error messages, is where
// the token starts.
struct Token {
    enum class Type { End, Name, Text, Number, Op, Open, Close, And, Or };
    Type type = Type::End;
    QString text;
    int pos = 0; // 0-based
};

// Keeps the current token in m_tok and the index just past it in m_next; each parse step reads
// m_tok and calls advance() to move on. The layout is held by reference, so the parser must not
// outlive it.
class Parser {
public:
    Parser(const QString& text, const TableDef& layout, const QString& dateFormat)
        : m_text(text), m_layout(layout), m_dateFormat(dateFormat) {
        // Primes the lookahead so the first parse step sees the first token.
        advance();
    }

    NodePtr parseAll() {
        NodePtr root = parseOr();
        // Leftover input after a complete expression is an error, e.g. a ')' with no '(' or two
        // comparisons with no keyword between them.
        if (m_tok.type != Token::Type::End)
            fail(m_tok.pos, m_tok.type == Token::Type::Close
                                ? QStringLiteral("')' without a matching '('")
                                : QStringLiteral("expected 'and', 'or' or the end"));
        return root;
    }

private:
    [[noreturn]] void fail(int pos, const QString& what,
                           StoreError::Kind kind = StoreError::Kind::Engine) const {
        // Positions are 0-based internally and shown 1-based. Errors default to Kind::Engine;
        // unknown fields pass NotFound and bad values pass Conversion.
        throw StoreError(kind, QStringLiteral("Error in filter \"%1\" at position %2: %3")
                                   .arg(m_text, QString::number(pos + 1), what));
    }

    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    void advance() {
        int i = m_next;
        // Whitespace before a token is skipped. At the end of the text an End token is left,
        // positioned at the text's length.
        while (i < m_text.size() && m_text.at(i).isSpace())
            ++i;
        m_tok = Token{};
        m_tok.pos = i;
        if (i >= m_text.size()) {
            m_next = i;
            return;
        }
        const QChar c = m_text.at(i);
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            m_tok.type = c == QLatin1Char('(') ? Token::Type::Open : Token::Type::Close;
            m_next = i + 1;
        } else if (c == QLatin1Char('\'')) {
            // '' inside a quoted value stands for one quote
            QString value;
            // Scans to the closing quote, turning each doubled quote into one: 'O''Brien' gives
            // O'Brien. Running off the end reports the position of the opening quote.
            int j = i + 1;
            for (;;) {
                if (j >= m_text.size())
                    fail(i, QStringLiteral("quoted value is not closed"));
                if (m_text.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < m_text.size() && m_text.at(j + 1) == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                value += m_text.at(j++);
            }
            m_tok.type = Token::Type::Text;
            m_tok.text = value;
            m_next = j + 1;
        } else if (c == QLatin1Char('"')) {
            // A field name in double quotes runs to the next double quote with no escape, which
            // lets a name spell a keyword such as and or contain spaces.
            const int close = m_text.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                fail(i, QStringLiteral("quoted field name is not closed"));
            m_tok.type = Token::Type::Name;
            m_tok.text = m_text.mid(i + 1, close - i - 1);
            m_next = close + 1;
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            int j = i + 1;
            // '=' stands alone, '<' may take '=' or '>', and '>' may take '=', which gives the six
            // operators. Any other following character starts the next token, so == later fails as
            // a missing value.
            if (j < m_text.size() && c != QLatin1Char('=') &&
                (m_text.at(j) == QLatin1Char('=') ||
                 (c == QLatin1Char('<') && m_text.at(j) == QLatin1Char('>'))))
                ++j;
            m_tok.type = Token::Type::Op;
            m_tok.text = m_text.mid(i, j - i);
            m_next = j;
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) &&
                                   i + 1 < m_text.size() && m_text.at(i + 1).isDigit())) {
            int j = i + 1;
            while (j < m_text.size() && (m_text.at(j).isDigit() || m_text.at(j) == QLatin1Char('.')))
                ++j;
            m_tok.type = Token::Type::Number;
            m_tok.text = m_text.mid(i, j - i);
            m_next = j;
        } else if (isNameChar(c)) {
            int j = i + 1;
            while (j < m_text.size() && isNameChar(m_text.at(j)))
                ++j;
            m_tok.text = m_text.mid(i, j - i);
            // Keywords are matched case-insensitively, so a field named and or or must be written
            // in double quotes.
            if (m_tok.text.compare(QLatin1String("and"), Qt::CaseInsensitive) == 0)
                m_tok.type = Token::Type::And;
            else if (m_tok.text.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0)
                m_tok.type = Token::Type::Or;
            else
                m_tok.type = Token::Type::Name;
            m_next = j;
        } else {
            fail(i, QStringLiteral("unexpected character '%1'").arg(c));
        }
    }

    NodePtr parseOr() { return parseChain(Token::Type::Or, Node::Kind::Or); }

    NodePtr parseAnd() { return parseChain(Token::Type::And, Node::Kind::And); }

    // A run of terms joined by one keyword becomes one node with several children.
    NodePtr parseChain(Token::Type keyword, Node::Kind kind) {
        // Or chains are built from and chains, and and chains from primaries, which is what makes
        // and bind tighter: a or b and c groups as a or (b and c).
        NodePtr first = kind == Node::Kind::Or ? parseAnd() : parsePrimary();
        // A lone term is returned as it is, without a one-child chain node.
        if (m_tok.type != keyword)
            return first;
        auto chain = std::make_shared<Node>();
        chain->kind = kind;
        chain->children << first;
        // a and b and c becomes one And node with three children, not nested pairs.
        while (m_tok.type == keyword) {
            advance();
            chain->children << (kind == Node::Kind::Or ? parseAnd() : parsePrimary());
        }
        return chain;
    }

    NodePtr parsePrimary() {
        if (m_tok.type == Token::Type::Open) {
            const int open = m_tok.pos;
            advance();
            // Parentheses make no node of their own; describe() brackets every And/Or node when it
            // writes the tree back.
            NodePtr inner = parseOr();
            // At the end of the text the error points at the '(' left open; otherwise it points at
            // the token found where ')' belongs.
            if (m_tok.type != Token::Type::Close)
                fail(m_tok.type == Token::Type::End ? open : m_tok.pos,
                     m_tok.type == Token::Type::End ? QStringLiteral("'(' is not closed")
                                                    : QStringLiteral("expected ')'"));
            advance();
            return inner;
        }
        if (m_tok.type != Token::Type::Name)
            fail(m_tok.pos, m_tok.type == Token::Type::End
                                ? QStringLiteral("expected a field name, found the end")
                                : QStringLiteral("expected a field name"));
        return parseComparison();
    }

    NodePtr parseComparison() {
        const Token name = m_tok;
        // The name must be a field of this layout; otherwise a NotFound error is raised at the
        // name.
        const FieldDef* field = m_layout.field(name.text);
        if (!field)
            fail(name.pos, QStringLiteral("unknown field '%1' in table %2").arg(name.text, m_layout.sqlName),
                 StoreError::Kind::NotFound);
        advance();
        if (m_tok.type != Token::Type::Op)
            fail(m_tok.pos, QStringLiteral("expected '=' after field %1").arg(field->name));
        const QString op = m_tok.text;
        advance();
        // Only a quoted or numeric token can follow the operator, and a bare word is refused. A
        // Number token needs no quotes, so Age > 30 is allowed.
        if (m_tok.type != Token::Type::Text && m_tok.type != Token::Type::Number)
            fail(m_tok.pos,
                 QStringLiteral("expected a value in single quotes after %1 %2").arg(field->name, op));
        const Token value = m_tok;
        advance();

        auto node = std::make_shared<Node>();
        node->field = *field;
        node->op = op;
        node->literal = value.text;
        const bool equality = op == QLatin1String("=") || op == QLatin1String("<>");
        const bool textual = field->type == FieldType::Text || field->type == FieldType::Memo;
        // Only a quoted value can end in '*' to mean a prefix: 'Sm*' on a text field with = or <>
        // keeps Sm as the value. Numbers are never prefixes.
        if (value.type == Token::Type::Text && value.text.endsWith(QLatin1Char('*'))) {
            if (!textual)
                fail(value.pos, QStringLiteral("a value ending in '*' needs a text field, %1 is not one")
                                    .arg(field->name));
            if (!equality)
                fail(value.pos, QStringLiteral("a value ending in '*' can only be compared with = or <>"));
            node->prefix = true;
            node->value = value.text.chopped(1);
            return node;
        }
        // '' means the field is empty. value stays null, and writeSql turns that into a NULL test,
        // so only = and <> are allowed.
        if (value.text.isEmpty()) {
            if (!equality)
                fail(value.pos, QStringLiteral("an empty value can only be compared with = or <>"));
            return node;
        }
        if (field->type == FieldType::Image)
            fail(name.pos, QStringLiteral("image field %1 cannot be compared").arg(field->name));
        if (field->type == FieldType::Boolean && !equality)
            fail(value.pos - 1,
                 QStringLiteral("boolean field %1 can only be compared with = or <>").arg(field->name));
        // Text fields compare against the text as typed, with no conversion.
        if (textual) {
            node->value = value.text; // not width-checked: a longer value simply matches nothing
            return node;
        }
        // Other types get their stored form, so comparisons match stored values: in the US format
        // Due = '1/5/2024' compares with 2024-01-05, and Qty = '12' with the integer 12. A
        // conversion error is rethrown at the value's position.
        try {
            node->value = FieldValue::fromText(m_layout.sqlName, *field, value.text, m_dateFormat);
        } catch (const StoreError& e) {
            fail(value.pos, e.message(), StoreError::Kind::Conversion);
        }
        return node;
    }

    QString m_text;
    const TableDef& m_layout;
    QString m_dateFormat;
    Token m_tok;
    int m_next = 0;
};

// Appends this node's SQL to sql and its values to params in one pass. For A = 1 and (B = 'x*' or
// C = ''), with A an integer field and B and C text fields, it writes (A = ? AND (tovan_prefix(B,
// ?) = 1 OR (C IS NULL OR C = ''))) with the identifiers quoted, and params 1 and x.
void writeSql(const Node& n, QString& sql, QVariantList& params) {
    if (n.kind != Node::Kind::Compare) {
        sql += QLatin1Char('(');
        for (int i = 0; i < n.children.size(); ++i) {
            if (i > 0)
                sql += n.kind == Node::Kind::And ? QLatin1String(" AND ") : QLatin1String(" OR ");
            writeSql(*n.children.at(i), sql, params);
        }
        sql += QLatin1Char(')');
        return;
    }
    const QString col = quoteIdentifier(n.field.name);
    // Only <> negates. The prefix and empty tests are flipped for it, while ordered operators go
    // into the SQL as written.
    const bool negate = n.op == QLatin1String("<>");
    const bool textual = n.field.type == FieldType::Text || n.field.type == FieldType::Memo;
    if (n.prefix) {
        // The prefix test calls the SQL function tovan_prefix with the column and the prefix,
        // comparing its result with 1 for = and with 0 for <>.
        sql += QLatin1String("tovan_prefix(") + col + (negate ? QLatin1String(", ?) = 0") : QLatin1String(", ?) = 1"));
        params << n.value;
    } else if (!n.value.isValid()) {
        // An empty field is NULL; other tools may have left '' in a text column.
        if (textual)
            sql += negate ? QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(col)
                          : QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col);
        else
            sql += col + (negate ? QLatin1String(" IS NOT NULL") : QLatin1String(" IS NULL"));
    } else {
        // A plain comparison binds the stored-form value. The operator is one of the six the
        // tokenizer allows, so it is written as it is.
        sql += col + QLatin1Char(' ') + n.op + QLatin1String(" ?");
        params << n.value;
    }
}

// Rebuilds the filter in its own syntax: the layout's field name, the operator, and the literal as
// written, in single quotes with quotes doubled. So Age > 30 becomes Age > '30', and 'Sm*' keeps
// its star. Every And/Or node, the outermost included, is wrapped in parentheses.
QString describeNode(const Node& n) {
    if (n.kind == Node::Kind::Compare) {
        QString lit = n.literal;
        lit.replace(QLatin1Char('\''), QLatin1String("''"));
        return n.field.name + QLatin1Char(' ') + n.op + QLatin1String(" '") + lit + QLatin1Char('\'');
    }
    QStringList parts;
    for (const auto& c : n.children)
        parts << describeNode(*c);
    return QLatin1Char('(') +
           parts.join(n.kind == Node::Kind::And ? QLatin1String(" and ") : QLatin1String(" or ")) +
           QLatin1Char(')');
}

} // namespace

FilterExpression FilterExpression::parse(const QString& text, const TableDef& layout,
                                         const QString& dateFormat) {
    FilterExpression f;
    f.m_text = text;
    // Whitespace-only text is no filter, so m_root stays null. The Parser is a temporary, so the
    // layout reference it holds ends with this call.
    if (!text.trimmed().isEmpty())
        f.m_root = Parser(text, layout, dateFormat).parseAll();
    return f;
}

QString FilterExpression::sql() const {
    // No filter matches every row.
    if (!m_root)
        return QStringLiteral("TRUE");
    QString sql;
    QVariantList params;
    // params() repeats this same walk; both must go through writeSql so the placeholders and
    // values stay in step.
    writeSql(*m_root, sql, params);
    return sql;
}

QVariantList FilterExpression::params() const {
    QVariantList params;
    if (m_root) {
        QString sql;
        // The SQL text built here is discarded; only the values are kept.
        writeSql(*m_root, sql, params);
    }
    return params;
}

QString FilterExpression::describe() const {
    return m_root ? describeNode(*m_root) : QString();
}

} // namespace tovan::store
