#pragma once

#include "scanning/ScanVocabulary.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QLineEdit;
class QWidget;

namespace tovan::app {
class Prompter;
class Session;
} // namespace tovan::app
namespace tovan::records {
class AnimalRecord;
}

namespace tovan::ui {

class ClutchDataPage;
class RecordActivityDialog;

// The main window's "Scanning Box": every change of its text is classified by the scan
// vocabulary and acted on for the current animal, through the Record Activity window, the quick
// posts and the Clutch Data tab. Entering the box empties it.
class LiveScanning : public QObject {
    Q_OBJECT

public:
    // What the main window does for a scan.
    struct Hooks {
        // Makes the animal current (under the collection filter), its activity list at its last
        // record; false when the main window does not list it.
        std::function<bool(const QString& id)> showAnimal;
        // A quick post of the Activity tab with this kind.
        std::function<void(const QString& kind)> quickPost;
        // The Clutch Data tab on that clutch of the female; false when she is not listed.
        std::function<bool(const QString& femaleId, const QString& clutchId)> showClutch;
    };

    LiveScanning(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record,
                 RecordActivityDialog& activity, ClutchDataPage& clutch, QLineEdit& box, QAction* printBarcode,
                 Hooks hooks, QObject* parent = nullptr);

    static QString noAnimalMessage();

    // "Live Scan" (F5): the box takes the focus, emptied. "Wakeup" runs it twice.
    void liveScan();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed(const QString& text);
    void runWord(const scanning::CommandWord& word);
    void animalScan(const QString& typed);
    void foodScan(const QString& code);
    void clutchScan(const QString& code);
    void storedAtOnce(const QString& kind);
    bool animalShown();
    void emptyBox();

    app::Session& m_session;
    app::Prompter& m_prompter;
    records::AnimalRecord& m_record;
    RecordActivityDialog& m_activity;
    ClutchDataPage& m_clutch;
    QLineEdit& m_box;
    QAction* m_printBarcode;
    Hooks m_hooks;
    scanning::ScanVocabulary m_vocabulary;
    bool m_emptying = false;
    bool m_windowOpened = false; // the Record Activity window was opened by a scan
    bool m_resume = false;       // scanning goes on in the box when this window has the keys again
    QPointer<QWidget> m_window;
    QPointer<QLineEdit> m_boxAlive;
};

} // namespace tovan::ui
