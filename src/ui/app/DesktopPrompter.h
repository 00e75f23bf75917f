/*
 * Answers the program's Prompter interface with Qt message boxes, file dialogs and a calendar
 * dialog. Every prompt is parented by owner(). The fallback parent may be given at construction or
 * set later through setParent.
 */
#pragma once

#include "app/Prompter.h"

#include <QMessageBox>

class QDialog;
class QWidget;

namespace tovan::ui {

// Prompts as message boxes and file dialogs over the window that asked (the given parent when
// none is active).
class DesktopPrompter : public app::Prompter {
public:
    // The parent is not owned and may be null.
    explicit DesktopPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& text) override;
    void information(const QString& text) override;
    void warning(const QString& text) override;
    using app::Prompter::confirm;
    using app::Prompter::okAbort;
    using app::Prompter::okCancel;
    // These take the default answer explicitly. The using declarations above keep the base class's
    // other overloads of the three names callable.
    bool confirm(const QString& text, Default byDefault) override;
    bool okAbort(const QString& text, Default byDefault) override;
    bool okCancel(const QString& text, Default byDefault) override;
    std::optional<QString> openFile(const QString& caption, const QString& folder, const QString& filter) override;
    std::optional<QString> saveFile(const QString& caption, const QString& suggested, const QString& filter) override;
    std::optional<QString> pickFolder(const QString& caption, const QString& folder) override;
    std::optional<QDate> pickDate(const QString& caption, const QDate& initial) override;
    int choose(const QString& text, const QStringList& choices) override;

    // The parent of the next box or dialog.
    QWidget* owner() const;

private:
    QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton def);
    static int run(QDialog& box);
    // The fallback parent handed to SecondaryWindow::askingWindow by owner().
    QWidget* m_parent;
};

} // namespace tovan::ui
