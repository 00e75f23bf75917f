#pragma once

#include "app/Prompter.h"

#include <QTextStream>

namespace tovan::cli {

// Prompts of a command run without a screen: messages are printed; a question is answered Yes
// only when the user gave --yes, otherwise it is printed and answered No.
class CliPrompter : public app::Prompter {
public:
    CliPrompter(QTextStream& out, QTextStream& err, bool assumeYes) : m_out(out), m_err(err), m_yes(assumeYes) {}

    void message(const QString& text) override { m_out << text << Qt::endl; }
    void information(const QString& text) override { m_out << text << Qt::endl; }
    void warning(const QString& text) override { m_err << text << Qt::endl; }
    using app::Prompter::confirm;
    using app::Prompter::okAbort;
    using app::Prompter::okCancel;
    bool confirm(const QString& text, Default) override { return ask(text); }
    bool okAbort(const QString& text, Default) override { return ask(text); }
    bool okCancel(const QString& text, Default) override { return ask(text); }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> pickFolder(const QString&, const QString&) override { return {}; }
    std::optional<QDate> pickDate(const QString&, const QDate&) override { return {}; }

private:
    bool ask(const QString& text);

    QTextStream& m_out;
    QTextStream& m_err;
    bool m_yes;
};

} // namespace tovan::cli
