#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>

class QGridLayout;
class QLabel;
class QProgressBar;

namespace tovan::ui {

// While an older data folder comes in: one bar per table, filled as its rows are read, and a line
// saying what is being done. The import runs on the window's thread; the window is painted at
// each step it is told of (no more often than a screen can show).
class LegacyImportProgress : public QDialog {
    Q_OBJECT

public:
    explicit LegacyImportProgress(QWidget* parent = nullptr);

    // The import's progress hook: table file name, rows read, rows in all.
    void step(const QString& table, qint64 done, qint64 total);

private:
    QProgressBar* barFor(const QString& table);
    void repaintNow(bool force);

    QGridLayout* m_tables;
    QLabel* m_status;
    QHash<QString, QProgressBar*> m_bars;
    QElapsedTimer m_sincePaint;
};

} // namespace tovan::ui
