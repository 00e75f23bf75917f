/*
 * Shows picture bytes by passing them to a PictureLoader and painting the image it sends back.
 * setPicture, setStretch, resizing and showing mark a decode as pending; requestDecode sends it
 * only while the view is visible and only when the result would differ from what is held.
 * Stretched pictures are decoded at the device-pixel size of the area. accept stores the image,
 * full size and error, repaints and emits shown, which the photos window uses to check a loaded
 * file.
 */
#include "PictureView.h"

#include "photos/PictureLoader.h"

#include <QMouseEvent>
#include <QPainter>

namespace tovan::ui {

PictureView::PictureView(QWidget* parent) : QFrame(parent), m_loader(new photos::PictureLoader(this)) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(80, 60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_loader, &photos::PictureLoader::decoded, this, &PictureView::accept);
}

bool PictureView::decoding() const { return m_pending || m_loader->busy(); }

void PictureView::setPicture(const QByteArray& bytes) {
    if (bytes.isSharedWith(m_bytes) || bytes == m_bytes)
        return; // shown already, or on its way
    m_bytes = bytes;
    m_image = QImage();
    m_fullSize = QSize();
    m_decodedFor = QSize();
    m_error.clear();
    m_loader->cancel();
    // Empty bytes leave nothing pending, so paintEvent shows the empty text.
    m_pending = !bytes.isEmpty();
    if (m_pending)
        requestDecode();
    update();
}

void PictureView::setStretch(bool stretch) {
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    // A picture that failed to decode is not retried at the other size.
    if (!m_bytes.isEmpty() && m_error.isEmpty()) {
        m_pending = true;
        requestDecode();
    }
    update();
}

void PictureView::setEmptyText(const QString& text) {
    m_emptyText = text;
    update();
}

// Stretched, the picture is decoded at the area's size; unstretched, at its own.
void PictureView::requestDecode() {
    // A hidden view keeps the request pending, and showEvent retries it.
    if (!m_pending || !isVisible())
        return;
    // For example, a 400x300 area at pixel ratio 2 asks for 800x600; an empty size asks for the
    // picture's own size.
    const QSize want = m_stretch ? contentsRect().size() * devicePixelRatioF() : QSize();
    // A stretched view with no area waits, still pending, for a resize.
    if (m_stretch && want.isEmpty())
        return;
    m_pending = false;
    // Decoded whole already, or for this very size: nothing better would come.
    const bool whole = !m_image.isNull() && m_image.size() == m_fullSize;
    // For example, a 600x400 picture already held whole is not decoded again for an 800x600 area,
    // because a larger decode gives nothing more.
    if (whole && (want.isEmpty() || (want.width() >= m_fullSize.width() && want.height() >= m_fullSize.height())))
        return;
    if (!m_image.isNull() && want == m_decodedFor)
        return;
    m_decodedFor = want;
    m_loader->request(m_bytes, want);
}

void PictureView::accept(const photos::DecodedPicture& picture) {
    m_image = picture.image;
    m_fullSize = picture.fullSize;
    m_error = picture.error;
    update();
    emit shown(picture.ok(), picture.error);
}

QRect PictureView::pictureRect() const {
    const QRect area = contentsRect();
    if (m_fullSize.isEmpty())
        return {};
    // For example, an 800x600 picture in a 400x400 area is scaled to 400x300 and centred.
    const QSize size = m_stretch ? m_fullSize.scaled(area.size(), Qt::KeepAspectRatio) : m_fullSize;
    QRect r(QPoint(0, 0), size);
    r.moveCenter(area.center());
    if (!m_stretch) // at its own size a large picture shows its top-left part
        r.moveTopLeft(QPoint(std::max(area.left(), r.left()), std::max(area.top(), r.top())));
    return r;
}

void PictureView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter p(this);
    p.setClipRect(contentsRect());
    if (!m_image.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(pictureRect(), m_image);
        return;
    }
    // With no image, the priority is: the error, then a loading note while bytes are held, then
    // the empty text.
    QString text = m_emptyText;
    if (!m_error.isEmpty())
        text = QStringLiteral("This picture cannot be shown: ") + m_error;
    else if (!m_bytes.isEmpty())
        text = QStringLiteral("Loading picture...");
    if (text.isEmpty())
        return;
    p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(contentsRect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, text);
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (m_stretch && !m_bytes.isEmpty() && m_error.isEmpty()) {
        m_pending = true;
        requestDecode();
    }
    emit resized(contentsRect().size());
}

void PictureView::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    requestDecode();
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // A click counts only when the left button is released inside the view.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace tovan::ui
