/*
 * Four tool buttons step AnimalPhotos to the first, prior, next and last photo, and a label shows
 * which photo of how many is current. Each button calls its AnimalPhotos member directly. The
 * buttons and label are brought up to date only through the changed and stateChanged signals, both
 * of which run refresh.
 */
#include "PhotoNavigator.h"

#include "photos/AnimalPhotos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace tovan::ui {

PhotoNavigator::PhotoNavigator(photos::AnimalPhotos& photos, const QString& prefix, QWidget* parent)
    : QGroupBox(QStringLiteral("Navigate Photos"), parent), m_photos(photos) {
    setObjectName(prefix + QStringLiteral("Navigator"));
    auto* h = new QHBoxLayout(this);
    // Builds one button wired to a pointer to an AnimalPhotos member. The member's bool result is
    // not used here.
    auto button = [&](const char* name, QStyle::StandardPixmap icon, const QString& tip, bool (photos::AnimalPhotos::*move)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(prefix + QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, move] { (m_photos.*move)(); });
        h->addWidget(b);
        return b;
    };
    m_first = button("First", QStyle::SP_MediaSkipBackward, QStringLiteral("First photo"), &photos::AnimalPhotos::first);
    m_prior = button("Prior", QStyle::SP_MediaSeekBackward, QStringLiteral("Previous photo"), &photos::AnimalPhotos::prior);
    m_next = button("Next", QStyle::SP_MediaSeekForward, QStringLiteral("Next photo"), &photos::AnimalPhotos::next);
    m_last = button("Last", QStyle::SP_MediaSkipForward, QStringLiteral("Last photo"), &photos::AnimalPhotos::last);
    m_position = new QLabel(this);
    m_position->setObjectName(prefix + QStringLiteral("Position"));
    m_position->setMinimumWidth(90);
    h->addSpacing(8);
    h->addWidget(m_position);
    h->addStretch();
    connect(&m_photos, &photos::AnimalPhotos::changed, this, &PhotoNavigator::refresh);
    connect(&m_photos, &photos::AnimalPhotos::stateChanged, this, &PhotoNavigator::refresh);
    refresh();
}

void PhotoNavigator::refresh() {
    // While a new photo is being inserted, every move stays enabled as long as there are photos,
    // even at an end. Otherwise the two buttons toward an end turn off once it is reached.
    // Example: three photos with the first shown gives First and Prior off, Next and Last on.
    const bool inserting = m_photos.state() == photos::AnimalPhotos::State::Insert;
    const int count = m_photos.count();
    const bool canMove = count > 0;
    m_first->setEnabled(canMove && (!m_photos.atFirst() || inserting));
    m_prior->setEnabled(canMove && (!m_photos.atFirst() || inserting));
    m_next->setEnabled(canMove && (!m_photos.atLast() || inserting));
    m_last->setEnabled(canMove && (!m_photos.atLast() || inserting));
    if (inserting)
        m_position->setText(QStringLiteral("New photo"));
    else if (count == 0)
        m_position->setText(QStringLiteral("No photos"));
    else
        m_position->setText(QStringLiteral("Photo %1 of %2").arg(m_photos.index() + 1).arg(count));
}

} // namespace tovan::ui
