#pragma once

#include <QMainWindow>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tovan::app {
class Prompter;
}
namespace tovan::store {
class Database;
}
namespace tovan::reports {
class PrinterService;
}
namespace tovan::photos {
class AnimalPhotos;
}

namespace tovan::ui {

class PhotoNavigator;
class PictureView;

// "Photos": adds, changes and deletes the current animal's photos. The picture is loaded from a
// file in any format the image readers know and kept as loaded; it can be saved to a file and
// printed. Works on the main window's photos, so the tabs follow what it shows. Released when
// closed; closing stores a pending change.
class PhotosWindow : public QMainWindow {
    Q_OBJECT

public:
    // printer: where printed pages go; printing is unavailable without one.
    PhotosWindow(store::Database& db, photos::AnimalPhotos& photos, app::Prompter& prompter,
                 reports::PrinterService* printer, QWidget* parent = nullptr);

    void setPrinterService(reports::PrinterService* printer);
    PictureView* view() const { return m_view; }
    // A file is being checked before it becomes the photo's picture.
    bool loading() const { return !m_candidate.isEmpty(); }

    void loadFromFile();
    void saveToFile();
    void print();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void pictureShown(bool ok, const QString& error);
    bool commitDate();
    void pickDate();
    void save();
    QString suggestedName() const;

    store::Database& m_db;
    photos::AnimalPhotos& m_photos;
    app::Prompter& m_prompter;
    reports::PrinterService* m_printer;
    PictureView* m_view;
    PhotoNavigator* m_navigator;
    QAction* m_load;
    QAction* m_saveFile;
    QAction* m_print;
    QAction* m_stretch;
    QLineEdit* m_id;
    QLineEdit* m_date;
    QToolButton* m_datePicker;
    QPlainTextEdit* m_comments;
    QPushButton* m_save;
    QPushButton* m_cancel;
    QPushButton* m_new;
    QPushButton* m_delete;
    QByteArray m_candidate;
    QString m_candidateName;
    QString m_candidateAnimal;
    qint64 m_candidateRow = -1;
    QString m_folder;
    bool m_refreshing = false;
};

} // namespace tovan::ui
