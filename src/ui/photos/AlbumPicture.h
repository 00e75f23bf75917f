#pragma once

#include "PictureView.h"

namespace tovan::photos {
class AnimalPhotos;
}

namespace tovan::ui {

// The picture of the photo the animal's photos show now. The stored picture is read only while
// the view is on screen, so moving between animals with another tab open reads no pictures.
class AlbumPicture : public PictureView {
    Q_OBJECT

public:
    AlbumPicture(photos::AnimalPhotos& photos, QWidget* parent = nullptr);
    void follow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    photos::AnimalPhotos& m_photos;
    bool m_stale = true;
};

} // namespace tovan::ui
