#pragma once

#include <QString>

class QWidget;

namespace tovan::ui {

// Where a window stood and how big it was, kept in WIN.INI in the workstation folder, one section
// per window ("Form1" the main window, "Find" the Find window).
class WindowLayout {
public:
    static QString fileName(); // "WIN.INI"

    // Puts the window where it was last saved; false when nothing usable was kept.
    static bool restore(QWidget* window, const QString& programFolder, const QString& section);
    static void save(const QWidget* window, const QString& programFolder, const QString& section);
};

} // namespace tovan::ui
