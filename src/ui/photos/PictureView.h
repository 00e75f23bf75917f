#pragma once

#include "photos/PictureDecoder.h"

#include <QFrame>

namespace tovan::photos {
class PictureLoader;
}

namespace tovan::ui {

// Shows a stored picture: stretched to the area keeping its proportions, or at its own size.
// Decoding runs off the window's thread and only while the view is on screen; until the newest
// picture arrives the previous one stays.
class PictureView : public QFrame {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);

    void setPicture(const QByteArray& bytes);
    QByteArray picture() const { return m_bytes; }
    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }
    // Shown when there is no picture.
    void setEmptyText(const QString& text);

    // What is shown now (tests and the window's load check read these).
    const QImage& image() const { return m_image; }
    QSize pictureSize() const { return m_fullSize; }
    QString error() const { return m_error; }
    bool decoding() const;
    // Where the picture is painted, in the view's coordinates.
    QRect pictureRect() const;

signals:
    void clicked();
    // The picture set last was decoded (ok) or could not be read (error says why).
    void shown(bool ok, const QString& error);
    void resized(const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void requestDecode();
    void accept(const photos::DecodedPicture& picture);

    photos::PictureLoader* m_loader;
    QByteArray m_bytes;
    QImage m_image;
    QSize m_fullSize;
    QSize m_decodedFor;
    QString m_error;
    QString m_emptyText;
    bool m_stretch = true;
    bool m_pending = false;
};

} // namespace tovan::ui
