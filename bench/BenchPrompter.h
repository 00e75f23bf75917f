/*
 * A Prompter for unattended benchmark runs: messages and information are dropped, warnings go to
 * stderr, every yes/no question returns the one answer fixed at construction, and every file,
 * folder or date pick returns no value.
 */
#pragma once

#include "app/Prompter.h"

#include <QTextStream>

// The benchmarks' prompter: messages unseen, warnings on stderr, every question given one answer.
class BenchPrompter : public tovan::app::Prompter {
public:
    // Defaults to false, so confirmations decline unless the caller passes true, as the data-out
    // bench does.
    explicit BenchPrompter(bool answer = false) : m_answer(answer) {}
    void message(const QString&) override {}
    void information(const QString&) override {}
    void warning(const QString& text) override { QTextStream(stderr) << text << Qt::endl; }
    bool confirm(const QString&, Default) override { return m_answer; }
    bool okAbort(const QString&, Default) override { return m_answer; }
    bool okCancel(const QString&, Default) override { return m_answer; }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> pickFolder(const QString&, const QString&) override { return {}; }
    std::optional<QDate> pickDate(const QString&, const QDate&) override { return {}; }

private:
    bool m_answer;
};
