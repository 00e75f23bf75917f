/*
 * Builds the photo editor window: a picture view beside a form for the ID, date and comments, plus
 * a navigator and Save, Cancel, New and Delete buttons, all working on one shared AnimalPhotos
 * object. Edits go straight into AnimalPhotos: the comments on every keystroke, and the date when
 * typing finishes or a date is picked. Its changed and stateChanged signals call refresh, which
 * copies the current photo back into the widgets and enables the commands. A file that is loaded
 * is held as a candidate and handed to AnimalPhotos::setPicture only after the view reports that
 * it decoded. m_refreshing keeps refresh's own writes to the comment box from being stored back as
 * edits.
 */
#include "PhotosWindow.h"

#include "PhotoNavigator.h"
#include "PictureView.h"
#include "app/CommandButton.h"
#include "app/Prompter.h"
#include "app/WaitCursor.h"
#include "photos/AnimalPhotos.h"
#include "photos/PhotoFile.h"
#include "photos/PhotoPage.h"
#include "reports/PrinterService.h"
#include "reports/engine/ReportError.h"
#include "store/Database.h"
#include "store/StoreError.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovan::ui {

using photos::AnimalPhotos;

// m_folder starts at the home directory and then follows the last folder used to open or save a
// picture.
PhotosWindow::PhotosWindow(store::Database& db, AnimalPhotos& photos, app::Prompter& prompter,
                           reports::PrinterService* printer, QWidget* parent)
    : QMainWindow(parent), m_db(db), m_photos(photos), m_prompter(prompter), m_printer(printer),
      m_folder(QDir::homePath()) {
    setObjectName(QStringLiteral("PhotosWindow"));
    setWindowTitle(QStringLiteral("Photos"));
    // The window is deleted once a close is accepted, so closeEvent is the last point to keep
    // pending work.
    setAttribute(Qt::WA_DeleteOnClose);

    QToolBar* tools = addToolBar(QStringLiteral("Picture"));
    tools->setObjectName(QStringLiteral("pictureToolbar"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The lambda captures the toolbar by reference and is used only while the constructor runs.
    auto tool = [&](const char* name, const QString& text, QStyle::StandardPixmap icon, const QString& tip) {
        QAction* a = tools->addAction(style()->standardIcon(icon), text);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(tip);
        return a;
    };
    m_load = tool("loadAction", QStringLiteral("Load from File..."), QStyle::SP_DialogOpenButton,
                  QStringLiteral("Load the photo's picture from a picture file"));
    m_saveFile = tool("saveFileAction", QStringLiteral("Save to File..."), QStyle::SP_DialogSaveButton,
                      QStringLiteral("Save the picture to a file"));
    m_print = tool("printAction", QStringLiteral("Print..."), QStyle::SP_FileIcon,
                   QStringLiteral("Print the photo with its ID, date and comments"));
    tools->addSeparator();
    m_stretch = tools->addAction(QStringLiteral("Stretch"));
    m_stretch->setObjectName(QStringLiteral("stretchAction"));
    m_stretch->setCheckable(true);
    // The view is also stretched by default, and the toggle is connected only further down, so the
    // two start in agreement without a signal.
    m_stretch->setChecked(true);
    m_stretch->setToolTip(QStringLiteral("Fit the picture to the window, or show it at its own size"));

    m_view = new PictureView(this);
    m_view->setObjectName(QStringLiteral("pictureView"));
    m_view->setEmptyText(QStringLiteral("No picture. Use \"Load from File...\" to add one."));
    m_view->setMinimumSize(320, 240);

    m_id = new QLineEdit(this);
    m_id->setObjectName(QStringLiteral("Id"));
    m_id->setReadOnly(true);
    // The read-only ID box takes focus only by click, so Tab skips it.
    m_id->setFocusPolicy(Qt::ClickFocus);
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("DateTaken"));
    // The placeholder shows the database's date format in lower case, as a hint for typing.
    m_date->setPlaceholderText(db.dateTextFormat().toLower());
    m_datePicker = new QToolButton(this);
    m_datePicker->setObjectName(QStringLiteral("DateTakenPicker"));
    m_datePicker->setText(QStringLiteral("..."));
    m_datePicker->setToolTip(QStringLiteral("Pick a date"));
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_date);
    dateRow->addWidget(m_datePicker);
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName(QStringLiteral("Comments"));
    // Tab leaves the comment box instead of inserting a tab character.
    m_comments->setTabChangesFocus(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Id"), m_id);
    form->addRow(QStringLiteral("Date"), dateRow);
    form->addRow(QStringLiteral("Comments"), m_comments);

    m_navigator = new PhotoNavigator(photos, QStringLiteral("nav"), this);
    m_save = commandButton(this, QStringLiteral("saveButton"), QStringLiteral("Save"));
    m_cancel = commandButton(this, QStringLiteral("cancelButton"), QStringLiteral("Cancel"));
    m_cancel->setToolTip(QStringLiteral("Drop the changes to this photo"));
    m_new = commandButton(this, QStringLiteral("newButton"), QStringLiteral("New"));
    m_new->setToolTip(QStringLiteral("Add a photo of the animal"));
    m_delete = commandButton(this, QStringLiteral("deleteButton"), QStringLiteral("Delete"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_save, m_cancel, m_new, m_delete})
        buttons->addWidget(b);

    auto* side = new QVBoxLayout;
    // The form gets the spare height, so the comment box grows and the navigator and buttons stay
    // compact.
    side->addLayout(form, 1);
    side->addWidget(m_navigator);
    side->addLayout(buttons);

    auto* central = new QWidget(this);
    auto* h = new QHBoxLayout(central);
    // The picture and the side column share the width 3 to 2.
    h->addWidget(m_view, 3);
    h->addLayout(side, 2);
    setCentralWidget(central);
    resize(820, 520);

    connect(m_load, &QAction::triggered, this, &PhotosWindow::loadFromFile);
    connect(m_saveFile, &QAction::triggered, this, &PhotosWindow::saveToFile);
    connect(m_print, &QAction::triggered, this, &PhotosWindow::print);
    connect(m_stretch, &QAction::toggled, m_view, &PictureView::setStretch);
    connect(m_view, &PictureView::shown, this, &PhotosWindow::pictureShown);
    connect(m_date, &QLineEdit::editingFinished, this, &PhotosWindow::commitDate);
    connect(m_datePicker, &QToolButton::clicked, this, &PhotosWindow::pickDate);
    // textChanged also fires when refresh calls setPlainText, so m_refreshing is checked to avoid
    // storing the text that was just loaded.
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_photos.setComments(m_comments->toPlainText());
    });
    connect(m_save, &QPushButton::clicked, this, &PhotosWindow::save);
    // Clearing the date's modified flag lets refresh overwrite a half-typed date with the stored
    // one, and dropping the candidate discards a file that is still being checked.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_candidate.clear();
        m_date->setModified(false);
        m_photos.cancel();
        refresh();
    });
    connect(m_new, &QPushButton::clicked, this, [this] {
        m_photos.startNew();
        m_comments->setFocus();
    });
    // If remove reports false, nothing is cleared and the widgets keep their state.
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (!m_photos.remove())
            return;
        m_candidate.clear();
        m_date->setModified(false);
        refresh();
    });
    connect(&m_photos, &AnimalPhotos::changed, this, &PhotosWindow::refresh);
    connect(&m_photos, &AnimalPhotos::stateChanged, this, &PhotosWindow::refresh);
    // Fills the widgets and sets the enabled states before the window is first shown.
    refresh();
}

// refresh updates the Print action's enabled state and tooltip for the new printer, or for null.
void PhotosWindow::setPrinterService(reports::PrinterService* printer) {
    m_printer = printer;
    refresh();
}

// Copies the current photo into the widgets, then enables the commands that the photo, the animal
// and the edit state allow.
void PhotosWindow::refresh() {
    m_refreshing = true;
    const photos::Photo* shown = m_photos.current();
    // A file still being read was meant for the photo shown when it was chosen.
    if (!m_candidate.isEmpty() && (m_photos.animalId() != m_candidateAnimal || (shown ? shown->rowid : -1) != m_candidateRow))
        m_candidate.clear();
    const bool hasAnimal = !m_photos.animalId().isEmpty();
    const bool editing = m_photos.editing();
    // With no current photo, the ID box shows the animal's ID.
    m_id->setText(shown ? shown->id : m_photos.animalId());
    // A date being typed stays until it is finished.
    if (!m_date->isModified()) {
        const QString date = shown && shown->dateTaken.isValid() ? shown->dateTaken.toString(m_db.dateTextFormat())
                                                                  : QString();
        if (m_date->text() != date)
            m_date->setText(date);
    }
    const QString comments = shown ? shown->comments : QString();
    // Comparing first avoids setPlainText, which would also reset the caret and the undo history
    // when the text is unchanged.
    if (m_comments->toPlainText() != comments)
        m_comments->setPlainText(comments);
    // A candidate still being checked takes precedence over the stored picture; the view ignores
    // bytes it already has.
    m_view->setPicture(m_candidate.isEmpty() ? m_photos.picture() : m_candidate);
    // The flag is lowered here because the enabling below does not touch the text widgets.
    m_refreshing = false;

    const bool hasPicture = shown && shown->hasPicture;
    for (QWidget* w : {static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_datePicker),
                       static_cast<QWidget*>(m_comments)})
        w->setEnabled(hasAnimal);
    m_load->setEnabled(hasAnimal);
    m_saveFile->setEnabled(hasPicture);
    // Printing needs both a picture and a printer service.
    m_print->setEnabled(hasPicture && m_printer);
    m_print->setToolTip(m_printer ? QStringLiteral("Print the photo with its ID, date and comments")
                                  : QStringLiteral("Printing is not available"));
    m_new->setEnabled(m_photos.canAdd());
    m_save->setEnabled(editing);
    m_cancel->setEnabled(editing);
    // Delete stays available during an edit even when no stored photo is shown, for example a new
    // one.
    m_delete->setEnabled(editing || shown);
}

void PhotosWindow::loadFromFile() {
    if (m_photos.animalId().isEmpty())
        return;
    const auto path = m_prompter.openFile(QStringLiteral("Load Picture"), m_folder, photos::PhotoFile::openFilter());
    if (!path)
        return;
    // The folder is remembered even if the file turns out to be unreadable.
    m_folder = QFileInfo(*path).absolutePath();
    // read returns either the bytes or an error text; a non-empty error means nothing was loaded.
    const photos::PhotoFile::Loaded file = photos::PhotoFile::read(*path);
    if (!file.error.isEmpty()) {
        m_prompter.warning(file.error);
        return;
    }
    // The file becomes the picture once it has been read whole (off this thread), so a damaged
    // file is refused before anything changes.
    m_candidate = file.bytes;
    m_candidateName = QFileInfo(*path).fileName();
    m_candidateAnimal = m_photos.animalId();
    // Recording the animal and row lets refresh drop the candidate if navigation moves away before
    // decoding ends.
    m_candidateRow = m_photos.current() ? m_photos.current()->rowid : -1;
    // The view decodes asynchronously, and its verdict arrives in pictureShown.
    m_view->setPicture(m_candidate);
}

// The view emits shown for every picture it decodes, including stored ones; only a decode of the
// very candidate buffer, which isSharedWith detects through implicit sharing, is acted on.
void PhotosWindow::pictureShown(bool ok, const QString& error) {
    if (m_candidate.isEmpty() || !m_view->picture().isSharedWith(m_candidate))
        return;
    const QByteArray picture = m_candidate;
    // The candidate is cleared before setPicture, so any refresh from here on shows AnimalPhotos's
    // picture and loading() reports false.
    m_candidate.clear();
    if (ok) {
        m_photos.setPicture(picture);
    } else {
        // On failure nothing is stored, and the refresh below puts the stored picture back into
        // the view.
        m_prompter.warning(QStringLiteral("The file ") + m_candidateName +
                           QStringLiteral(" could not be read as a picture: ") + error);
    }
    refresh();
}

// Proposes the current photo's ID plus its date as an ISO day, in the last folder used; for
// example, ID "A/12" with no date gives "A_12".
QString PhotosWindow::suggestedName() const {
    const photos::Photo* shown = m_photos.current();
    QString name = shown ? shown->id : QString();
    if (shown && shown->dateTaken.isValid())
        name += QLatin1Char(' ') + shown->dateTaken.toString(QStringLiteral("yyyy-MM-dd"));
    // Slashes, backslashes and colons would split the name into folders or a drive, so each
    // becomes an underscore.
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("photo");
    return QDir(m_folder).filePath(name);
}

void PhotosWindow::saveToFile() {
    // Saves the stored picture only, never a candidate that is still being checked.
    const QByteArray picture = m_photos.picture();
    if (picture.isEmpty())
        return;
    const auto path = m_prompter.saveFile(QStringLiteral("Save Picture"), suggestedName(), photos::PhotoFile::saveFilter());
    if (!path)
        return;
    m_folder = QFileInfo(*path).absolutePath();
    QString failure;
    {
        // The wait cursor lives only inside this block, so it is gone before any warning appears.
        const WaitCursor busy;
        try {
            photos::PhotoFile::write(picture, *path);
        } catch (const std::exception& e) {
            // errorText turns the exception into a message for the warning.
            failure = store::errorText(e);
        }
    }
    if (!failure.isEmpty())
        m_prompter.warning(failure);
}

void PhotosWindow::print() {
    const photos::Photo* shown = m_photos.current();
    if (!m_printer || !shown)
        return;
    // The photo is copied, so the page is built from the values read here.
    const photos::Photo photo = *shown;
    const QPageLayout layout = photos::PhotoPage::defaultLayout();
    // The cursor is restored by hand below; the catches around the print call keep its failures
    // from skipping that restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The picture is decoded at the size of the picture box on the default page layout.
    const photos::DecodedPicture picture =
        photos::PictureDecoder::decode(m_photos.picture(), photos::PhotoPage::pictureBox(layout));
    QString failure = picture.ok() ? QString() : QStringLiteral("The picture could not be read: ") + picture.error;
    if (failure.isEmpty()) {
        try {
            m_printer->print(photos::PhotoPage::build(photo, picture.image, m_db.dateTextFormat(), layout), QString());
        } catch (const reports::ReportError& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = store::errorText(e);
        }
    }
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty())
        m_prompter.warning(failure);
}

// Returns true when nothing was typed or the typed date was accepted; false means the text was
// refused and focus went back to the box.
bool PhotosWindow::commitDate() {
    if (!m_date->isModified())
        return true;
    // The flag is cleared before storing, so a repeated editingFinished returns at once and the
    // refresh that follows shows the stored date.
    m_date->setModified(false);
    try {
        m_photos.setDateText(m_date->text());
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
        // Because the flag is already cleared, refresh replaces the refused text with the stored
        // date.
        refresh();
        m_date->setFocus();
        return false;
    }
    return true;
}

void PhotosWindow::pickDate() {
    const photos::Photo* shown = m_photos.current();
    // Without a stored date, the picker opens on today.
    const QDate initial = shown && shown->dateTaken.isValid() ? shown->dateTaken : QDate::currentDate();
    if (const auto picked = m_prompter.pickDate(QStringLiteral("Select a Date"), initial)) {
        // The typed text is dropped, so the refresh after setDateTaken shows the picked date.
        m_date->setModified(false);
        m_photos.setDateTaken(*picked);
    }
}

void PhotosWindow::save() {
    // A typed date that is refused stops the save, so the record is never stored with a stale
    // date.
    if (commitDate())
        m_photos.save();
}

void PhotosWindow::closeEvent(QCloseEvent* event) {
    // A change waiting to be stored is stored; a new photo without a picture has nothing to keep.
    if (!commitDate() || !m_photos.postPending(AnimalPhotos::EmptyNew::Drop)) {
        event->ignore();
        return;
    }
    // A picture still being checked is discarded rather than stored.
    m_candidate.clear();
    event->accept();
}

} // namespace tovan::ui
