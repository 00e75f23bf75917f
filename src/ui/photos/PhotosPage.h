#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tovan::photos {
class AnimalPhotos;
}

namespace tovan::ui {

class AlbumPicture;
class PhotoNavigator;

// The "Photos" tab: the animal's photos one at a time with their marks, and the commands that
// choose the photo shown first, on cage cards and on the certificate of origin.
class PhotosPage : public QWidget {
    Q_OBJECT

public:
    PhotosPage(photos::AnimalPhotos& photos, QWidget* parent = nullptr);
    AlbumPicture* picture() const { return m_picture; }
    static QString containerText(const QSize& size);

signals:
    void editPhotosRequested();

private:
    void refresh();

    photos::AnimalPhotos& m_photos;
    PhotoNavigator* m_navigator;
    AlbumPicture* m_picture;
    QLabel* m_container;
    QCheckBox* m_stretch;
    QCheckBox* m_cardMark;
    QCheckBox* m_cofoMark;
    QPushButton* m_cardPhoto;
    QPushButton* m_cofoPhoto;
    QPushButton* m_firstPic;
};

} // namespace tovan::ui
