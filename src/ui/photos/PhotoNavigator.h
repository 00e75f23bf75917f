#pragma once

#include <QGroupBox>

class QLabel;
class QToolButton;

namespace tovan::photos {
class AnimalPhotos;
}

namespace tovan::ui {

// "Navigate Photos": first, previous, next, last over the animal's photos, and which one of how
// many is shown. The buttons' names carry the given prefix ("photo" -> photoFirst ... photoLast).
class PhotoNavigator : public QGroupBox {
    Q_OBJECT

public:
    PhotoNavigator(photos::AnimalPhotos& photos, const QString& prefix, QWidget* parent = nullptr);
    void refresh();

private:
    photos::AnimalPhotos& m_photos;
    QToolButton* m_first;
    QToolButton* m_prior;
    QToolButton* m_next;
    QToolButton* m_last;
    QLabel* m_position;
};

} // namespace tovan::ui
