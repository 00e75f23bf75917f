/*
 * The Photos tab holds the navigator, the picture and its size, the Stretch switch, two read-only
 * marks for the shown photo, and the commands that act on it. Edit Photos only emits
 * editPhotosRequested, while Card Photo, CofO Photo and Set as First Pic call AnimalPhotos
 * directly. refresh runs on AnimalPhotos' changed and stateChanged signals. It sets the marks from
 * the current photo and decides which commands are enabled.
 */
#include "PhotosPage.h"

#include "AlbumPicture.h"
#include "PhotoNavigator.h"
#include "app/CommandButton.h"
#include "photos/AnimalPhotos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovan::ui {

namespace {

// A mark the keeper reads but changes only through its command.
QCheckBox* readOnlyMark(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    // Clicks pass through the box and it takes no keyboard focus, so the keeper can neither click
    // nor tab to it.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

// Example: an area 400 by 300 reads "Image container is currently 400 wide x 300 high".
QString PhotosPage::containerText(const QSize& size) {
    return QStringLiteral("Image container is currently %1 wide x %2 high").arg(size.width()).arg(size.height());
}

PhotosPage::PhotosPage(photos::AnimalPhotos& photos, QWidget* parent) : QWidget(parent), m_photos(photos) {
    setObjectName(QStringLiteral("Photos"));
    m_navigator = new PhotoNavigator(photos, QStringLiteral("photo"), this);
    m_picture = new AlbumPicture(photos, this);
    m_picture->setObjectName(QStringLiteral("photoImage"));
    m_container = new QLabel(this);
    m_container->setObjectName(QStringLiteral("containerLabel"));
    m_stretch = new QCheckBox(QStringLiteral("Stretch"), this);
    m_stretch->setObjectName(QStringLiteral("Stretch"));
    // Starts from the picture's own setting. From then on, toggled pushes the box's state into the
    // picture.
    m_stretch->setChecked(m_picture->stretch());
    m_stretch->setToolTip(QStringLiteral("Fit the picture to the area, or show it at its own size"));
    m_cardMark = readOnlyMark(QStringLiteral("Cardphoto"), QStringLiteral("Cardphoto"), this);
    m_cofoMark = readOnlyMark(QStringLiteral("cofo"), QStringLiteral("CofO Photo"), this);

    auto* edit = commandButton(this, QStringLiteral("editPhotosButton"), QStringLiteral("Edit Photos"));
    edit->setToolTip(QStringLiteral("Add, change or delete the animal's photos"));
    m_cardPhoto = commandButton(this, QStringLiteral("cardPhotoButton"), QStringLiteral("Card Photo"));
    m_cardPhoto->setToolTip(QStringLiteral("Print this photo on the animal's cage cards"));
    m_cofoPhoto = commandButton(this, QStringLiteral("cofoPhotoButton"), QStringLiteral("CofO Photo"));
    m_cofoPhoto->setToolTip(QStringLiteral("Print this photo on the animal's certificate of origin"));
    m_firstPic = commandButton(this, QStringLiteral("firstPicButton"), QStringLiteral("Set as First Pic"));
    m_firstPic->setToolTip(QStringLiteral("Show this photo first, also on the General tab"));

    auto* side = new QVBoxLayout;
    side->addWidget(m_stretch);
    side->addSpacing(12);
    side->addWidget(m_cardMark);
    side->addWidget(m_cofoMark);
    side->addSpacing(12);
    for (QPushButton* b : {edit, m_cardPhoto, m_cofoPhoto, m_firstPic})
        side->addWidget(b);
    side->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_navigator, 0, 0);
    grid->addWidget(m_picture, 1, 0);
    grid->addWidget(m_container, 2, 0);
    grid->addLayout(side, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);

    // Only the commands change the marks: a click that reaches a box anyway is undone.
    for (QCheckBox* mark : {m_cardMark, m_cofoMark})
        connect(mark, &QCheckBox::clicked, this, &PhotosPage::refresh);
    connect(m_stretch, &QCheckBox::toggled, m_picture, &PictureView::setStretch);
    // Follows every resize of the picture. The text is set once more below from the contents rect,
    // for the size before any resize arrives.
    connect(m_picture, &PictureView::resized, this, [this](const QSize& size) { m_container->setText(containerText(size)); });
    connect(edit, &QPushButton::clicked, this, &PhotosPage::editPhotosRequested);
    connect(m_cardPhoto, &QPushButton::clicked, &m_photos, &photos::AnimalPhotos::markCardPhoto);
    connect(m_cofoPhoto, &QPushButton::clicked, &m_photos, &photos::AnimalPhotos::markCofoPhoto);
    connect(m_firstPic, &QPushButton::clicked, &m_photos, &photos::AnimalPhotos::setAsFirst);
    connect(&m_photos, &photos::AnimalPhotos::changed, this, &PhotosPage::refresh);
    connect(&m_photos, &photos::AnimalPhotos::stateChanged, this, &PhotosPage::refresh);
    m_container->setText(containerText(m_picture->contentsRect().size()));
    refresh();
}

void PhotosPage::refresh() {
    // With no current photo, both marks clear and all three commands are disabled.
    const photos::Photo* shown = m_photos.current();
    m_cardMark->setChecked(shown && shown->cardPhoto);
    m_cofoMark->setChecked(shown && shown->cofo);
    // The marks are set on stored photos, not on one the Photos window is changing.
    const bool canMark = shown && shown->stored() && !m_photos.editing();
    // Set as First Pic follows the same rule as the two mark commands.
    for (QPushButton* b : {m_cardPhoto, m_cofoPhoto, m_firstPic})
        b->setEnabled(canMark);
}

} // namespace tovan::ui
