#pragma once

#include <QPointer>
#include <QWidget>

class QUrl;

namespace tovan::ui {

// The About window, also the splash at start: borderless, on top, centred, black, with the picture,
// the version, the day it was built and the maker's address. Opened from the menu it closes itself three seconds after it
// is shown and is released; as the splash it stays until the main window shows or the first
// question of the start needs the screen. While one is open no second one appears.
class AboutWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int LifetimeMs = 3000;
    // "Version 4.8.2.202" and "Built 2026-01-31", from the project version and the build.
    static QString versionText();
    static QString buildText();
    // pro.jpg in the workstation folder replaces the built-in picture.
    static QString pictureFile() { return QStringLiteral("pro.jpg"); }

    enum class Lifetime { Timed, Splash };

    // Shows the About window unless one is open; returns the one on screen.
    static AboutWindow* showOnce(const QString& programFolder, Lifetime lifetime = Lifetime::Timed);
    // Closes the window shown as the splash, if it is still up; the timed About window stays.
    static void closeSplash();
    static AboutWindow* current() { return s_open.data(); }

    // The picture drawn when the workstation folder has no pro.jpg.
    static QPixmap builtInPicture();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AboutWindow(const QPixmap& picture, const QUrl& maker, Lifetime lifetime);

    static QPointer<AboutWindow> s_open;
    Lifetime m_lifetime;
    bool m_timerStarted = false;
};

} // namespace tovan::ui
