#pragma once

#include "app/Prompter.h"

#include <QHash>
#include <QQueue>
#include <QStringList>
#include <QVariant>

namespace tovan::test {

// Answers prompts from a queue and records every text shown. A question with no answer queued
// fails the running test instead of blocking it.
class ScriptedPrompter : public app::Prompter {
public:
    // Answers for confirm/okAbort/okCancel (bool), file and folder picks (QString, empty = cancel),
    // date picks (QDate, invalid = cancel), choices (int index, -1 = closed).
    void answer(const QVariant& value) { m_answers.enqueue(value); }
    void answerYes() { answer(true); }
    void answerNo() { answer(false); }

    QStringList shown() const { return m_shown; } // every text, in order, prefixed by its kind
    QStringList texts() const;                     // every text without the kind
    bool saw(const QString& text) const { return texts().contains(text); }
    int pending() const { return int(m_answers.size()); }
    void clear() { m_shown.clear(); }

    void message(const QString& text) override { record(QStringLiteral("message"), text); }
    void information(const QString& text) override { record(QStringLiteral("information"), text); }
    void warning(const QString& text) override { record(QStringLiteral("warning"), text); }
    using app::Prompter::confirm;
    using app::Prompter::okAbort;
    using app::Prompter::okCancel;
    bool confirm(const QString& text, Default byDefault) override;
    bool okAbort(const QString& text, Default byDefault) override;
    // The button Enter would press for the last question asked with this text.
    std::optional<Default> defaultOf(const QString& text) const {
        return m_defaults.contains(text) ? std::optional(m_defaults.value(text)) : std::nullopt;
    }
    bool okCancel(const QString& text, Default byDefault) override;
    std::optional<QString> openFile(const QString& caption, const QString&, const QString&) override;
    std::optional<QString> saveFile(const QString& caption, const QString&, const QString&) override;
    std::optional<QString> pickFolder(const QString& caption, const QString&) override;
    std::optional<QDate> pickDate(const QString& caption, const QDate&) override;
    int choose(const QString& text, const QStringList& choices) override; // answer: the index (int)

private:
    void record(const QString& kind, const QString& text) { m_shown << kind + QLatin1String(": ") + text; }
    QVariant next(const QString& kind, const QString& text);
    std::optional<QString> nextPath(const QString& kind, const QString& caption);

    QQueue<QVariant> m_answers;
    QHash<QString, Default> m_defaults;
    QStringList m_shown;
};

} // namespace tovan::test
