#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace tovan::app {

// Every message box, confirmation and pick goes through this, so core logic runs the same on the
// desktop, in the command-line tool and in tests.
class Prompter {
public:
    virtual ~Prompter() = default;

    virtual void message(const QString& text) = 0;     // plain, OK
    virtual void information(const QString& text) = 0; // information icon, OK
    virtual void warning(const QString& text) = 0;     // warning icon, OK
    // The button that Enter presses. A question whose Yes (OK) destroys data defaults to No
    // (Abort), so a keeper pressing Enter twice never loses a record.
    enum class Default { Yes, No };
    virtual bool confirm(const QString& text, Default byDefault) = 0; // Yes/No: true for Yes
    virtual bool okAbort(const QString& text, Default byDefault) = 0; // true for OK; No is Abort
    virtual bool okCancel(const QString& text, Default byDefault) = 0; // true for OK; No is Cancel
    bool confirm(const QString& text) { return confirm(text, Default::Yes); }
    bool okAbort(const QString& text) { return okAbort(text, Default::Yes); }
    bool okCancel(const QString& text) { return okCancel(text, Default::Yes); }

    virtual std::optional<QString> openFile(const QString& caption, const QString& folder,
                                            const QString& filter) = 0;
    virtual std::optional<QString> saveFile(const QString& caption, const QString& suggested,
                                            const QString& filter) = 0;
    virtual std::optional<QString> pickFolder(const QString& caption, const QString& folder) = 0;
    virtual std::optional<QDate> pickDate(const QString& caption, const QDate& initial) = 0;
    // One of several named answers, by index; -1 when closed without one. A prompter that cannot
    // ask (a batch run) answers -1.
    virtual int choose(const QString& text, const QStringList& choices);
};

} // namespace tovan::app
