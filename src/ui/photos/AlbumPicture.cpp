/*
 * Shows the picture of the photo AnimalPhotos points at. It reads the picture on each changed
 * signal while visible; while hidden it only sets m_stale, and the next showEvent reads it.
 */
#include "AlbumPicture.h"

#include "photos/AnimalPhotos.h"

namespace tovan::ui {

AlbumPicture::AlbumPicture(photos::AnimalPhotos& photos, QWidget* parent) : PictureView(parent), m_photos(photos) {
    setEmptyText(QStringLiteral("No photo"));
    connect(&m_photos, &photos::AnimalPhotos::changed, this, &AlbumPicture::follow);
}

void AlbumPicture::follow() {
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    setPicture(m_photos.picture());
}

void AlbumPicture::showEvent(QShowEvent* event) {
    if (m_stale)
        follow();
    PictureView::showEvent(event);
}

} // namespace tovan::ui
