#pragma once

#include <QPointer>
#include <QWidget>

class QUrl;

namespace tovan::ui {

// The About window, also the splash at start: borderless, on top, centred, black, with the picture,
// the version and the maker's address. It closes itself three seconds after it is shown and is
// released; while one is open no second one appears.
class AboutWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int LifetimeMs = 3000;
    static QString versionText() { return QStringLiteral("Version 4.8.2.202"); }
    // pro.jpg in the workstation folder replaces the built-in picture.
    static QString pictureFile() { return QStringLiteral("pro.jpg"); }

    // Shows the About window unless one is open; returns the one on screen.
    static AboutWindow* showOnce(const QString& programFolder);
    static AboutWindow* current() { return s_open.data(); }

    // The picture drawn when the workstation folder has no pro.jpg.
    static QPixmap builtInPicture();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AboutWindow(const QPixmap& picture, const QUrl& maker);

    static QPointer<AboutWindow> s_open;
    bool m_timerStarted = false;
};

} // namespace tovan::ui
