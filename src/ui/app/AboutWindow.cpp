/*
 * Builds the About window and the start-up splash. showOnce keeps at most one window at a time
 * through the guarded pointer s_open. It loads pro.jpg from the program folder, or paints a
 * picture when that file is missing, and builds a borderless, always-on-top black window that
 * deletes itself when closed. On its first show, a Timed window starts a one-shot close timer,
 * while a Splash window waits for closeSplash. Once the window is deleted, s_open reads null and
 * the next showOnce builds a fresh one.
 */
#include "AboutWindow.h"

#include "WebLinks.h"
#include "app/ProgramVersion.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tovan::ui {

// QPointer turns null when the widget is destroyed, so a closed, deleted window no longer counts
// as open.
QPointer<AboutWindow> AboutWindow::s_open;

QString AboutWindow::versionText() { return app::ProgramVersion::versionText(); }

QString AboutWindow::buildText() { return app::ProgramVersion::buildText(); }

AboutWindow* AboutWindow::showOnce(const QString& programFolder, Lifetime lifetime) {
    // The open window is returned as it is, whatever lifetime is asked for now, so a splash still
    // up stays a splash.
    if (s_open)
        return s_open;
    QPixmap picture;
    // The folder and file name are joined with no separator added, so programFolder must already
    // end with one.
    const QString custom = programFolder + pictureFile();
    if (QFileInfo::exists(custom))
        picture.load(custom);
    if (picture.isNull()) // missing or unreadable: the built-in one
        picture = builtInPicture();
    s_open = new AboutWindow(picture, WebLinks(programFolder).maker(), lifetime);
    s_open->show();
    return s_open;
}

void AboutWindow::closeSplash() {
    // Only a window opened as the splash is closed here; a timed window is left to its own timer.
    if (s_open && s_open->m_lifetime == Lifetime::Splash)
        s_open->close(); // released on close
}

AboutWindow::AboutWindow(const QPixmap& picture, const QUrl& maker, Lifetime lifetime)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_lifetime(lifetime) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Tovan Husbandry Database"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program even while this is still up.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(10);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("picture"));
    image->setAlignment(Qt::AlignCenter);
    // A picture wider than 520 pixels is scaled down with its aspect kept, so 1040x600 becomes
    // 520x300; narrower pictures keep their own size.
    image->setPixmap(picture.width() > 520 ? picture.scaledToWidth(520, Qt::SmoothTransformation) : picture);
    layout->addWidget(image);

    auto* title = new QLabel(QStringLiteral("Tovan Husbandry Database"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);

    auto* version = new QLabel(versionText(), this);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* built = new QLabel(buildText(), this);
    built->setObjectName(QStringLiteral("buildDate"));
    built->setAlignment(Qt::AlignCenter);
    layout->addWidget(built);

    auto* link = new QLabel(this);
    link->setObjectName(QStringLiteral("makerLink"));
    link->setAlignment(Qt::AlignCenter);
    link->setTextFormat(Qt::RichText);
    // Both the address and its shown text are HTML-escaped, so characters such as & or quotes in
    // the address cannot break the markup.
    link->setText(QStringLiteral("<a style=\"color:#8fd694\" href=\"%1\">%2</a>")
                      .arg(maker.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                           maker.toDisplayString().toHtmlEscaped()));
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);
    layout->addWidget(link);

    // The size is settled before centring so that rect() matches the laid-out window; the
    // available-area centre minus the window centre gives the top-left corner.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void AboutWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The splash is not timed: a question at start may be on screen when three seconds are up.
    if (m_lifetime == Lifetime::Timed && !m_timerStarted) {
        m_timerStarted = true;
        QTimer::singleShot(LifetimeMs, this, &QWidget::close);
    }
}

QPixmap AboutWindow::builtInPicture() {
    // A reptile's eye: amber iris, slit pupil, scales around it.
    const QSize size(420, 230);
    QPixmap pm(size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient skin(0, 0, 0, size.height());
    skin.setColorAt(0, QColor(0x1d, 0x4d, 0x2b));
    skin.setColorAt(1, QColor(0x0b, 0x22, 0x12));
    QPainterPath card;
    card.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2), 18, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    p.drawPath(card);
    p.setClipPath(card);

    p.setPen(QPen(QColor(0x2f, 0x6e, 0x3e), 2));
    p.setBrush(QColor(0x24, 0x5c, 0x33));
    // Six rows of twelve ovals, 34 apart, with odd rows shifted half a step (17) so the scales
    // stagger; ovals running past the edge are cut by the card's clip path.
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 12; ++col) {
            const qreal x = 18 + col * 34 + (row % 2) * 17;
            const qreal y = 14 + row * 36;
            p.drawEllipse(QRectF(x, y, 28, 22));
        }

    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    QPainterPath lid;
    // Two quadratic curves between points 150 left and right of centre, pulled 120 up and 120
    // down, form the almond-shaped eyelid.
    lid.moveTo(centre.x() - 150, centre.y());
    lid.quadTo(centre.x(), centre.y() - 120, centre.x() + 150, centre.y());
    lid.quadTo(centre.x(), centre.y() + 120, centre.x() - 150, centre.y());
    p.setPen(QPen(QColor(0x0a, 0x1a, 0x0e), 8));
    p.setBrush(QColor(0x0a, 0x1a, 0x0e));
    p.drawPath(lid);

    // Clipping to the lid keeps the iris, its streaks, the pupil and the highlight inside the eye;
    // restore() brings back the card clip.
    p.save();
    p.setClipPath(lid);
    QRadialGradient iris(centre, 95);
    iris.setColorAt(0.0, QColor(0xff, 0xe0, 0x6a));
    iris.setColorAt(0.55, QColor(0xf0, 0xa0, 0x1e));
    iris.setColorAt(1.0, QColor(0x8a, 0x40, 0x08));
    p.setPen(Qt::NoPen);
    p.setBrush(iris);
    p.drawEllipse(centre, 95, 95);
    p.setPen(QPen(QColor(0xa8, 0x5a, 0x10, 140), 1.5));
    // 36 lines at 10-degree steps make a full ring of streaks from radius 20 to 90.
    for (int i = 0; i < 36; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(i * 10);
        p.drawLine(QPointF(20, 0), QPointF(90, 0));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPainterPath slit;
    slit.moveTo(centre.x(), centre.y() - 80);
    slit.quadTo(centre.x() + 20, centre.y(), centre.x(), centre.y() + 80);
    slit.quadTo(centre.x() - 20, centre.y(), centre.x(), centre.y() - 80);
    p.drawPath(slit);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(centre.x() - 38, centre.y() - 30), 12, 8);
    p.restore();
    // Painting is ended before the pixmap is returned, so it is no longer held by an active
    // painter.
    p.end();
    return pm;
}

} // namespace tovan::ui
