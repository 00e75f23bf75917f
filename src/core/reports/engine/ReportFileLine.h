#pragma once

#include "FormulaParser.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace tovan::reports {

// One statement line of a report file, split into words, quoted texts and settings:
//   keyword arg arg key=value key=value,value "text" when <formula to the end of the line>
class ReportFileLine {
public:
    struct Token {
        enum class Kind { Word, Text, Symbol };
        Kind kind = Kind::Word;
        QString text;
        int column = 0;           // 1-based
        QList<int> charColumns;   // Text: the column each character of `text` was written at
    };
    struct Setting {
        QString key;
        QList<Token> values;
        int column = 0;
    };

    // Splits the line; throws ReportError (naming `where`, line and column) on an unclosed text.
    ReportFileLine(const QString& where, int number, const QString& text);

    QString where() const { return m_where; }
    int number() const { return m_number; }
    const QList<Token>& tokens() const { return m_tokens; }
    bool isBlank() const { return m_tokens.isEmpty(); }
    QString keyword() const { return m_tokens.isEmpty() ? QString() : m_tokens.first().text.toLower(); }
    // The text after the keyword, as written, with where it starts.
    FormulaLine rest() const;

    // Arguments, settings and the "when" tail after the keyword. Settings whose key is not in
    // `known` are refused, as are flags (bare words) not in `flags`.
    struct Parts {
        QList<Token> args;                 // words and texts that are not settings
        QMap<QString, Setting> settings;   // by lower-case key
        std::optional<FormulaLine> when;
    };
    Parts parts(const QStringList& known, bool allowWhen = false) const;

    [[noreturn]] void fail(int column, const QString& what) const;
    // A fault of the whole statement, shown at its keyword.
    [[noreturn]] void failLine(const QString& what) const { fail(m_tokens.isEmpty() ? 1 : m_tokens.first().column, what); }
    [[noreturn]] void fail(const Token& at, const QString& what) const { fail(at.column, what); }

private:
    QString m_where;
    int m_number;
    QString m_text;
    QList<Token> m_tokens;
};

} // namespace tovan::reports
