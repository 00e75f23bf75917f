#include "LiveScanning.h"

#include "ClutchDataPage.h"
#include "activity/ActivityEntry.h"
#include "activity/RecordActivityDialog.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "ids/ScanCodes.h"
#include "records/AnimalRecord.h"
#include "store/StoreError.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace tovan::ui {

using Kind = scanning::ScanVocabulary::LiveMatch::Kind;
using activity::ActivityEntry;

LiveScanning::LiveScanning(app::Session& session, app::Prompter& prompter, records::AnimalRecord& record,
                           RecordActivityDialog& activity, ClutchDataPage& clutch, QLineEdit& box,
                           QAction* printBarcode, Hooks hooks, QObject* parent)
    : QObject(parent), m_session(session), m_prompter(prompter), m_record(record), m_activity(activity),
      m_clutch(clutch), m_box(box), m_printBarcode(printBarcode), m_hooks(std::move(hooks)),
      m_vocabulary(session.scanKeys()), m_window(box.window()), m_boxAlive(&box) {
    m_box.installEventFilter(this);
    m_window->installEventFilter(this);
    m_activity.installEventFilter(this);
    connect(&m_box, &QLineEdit::textChanged, this, &LiveScanning::changed);
}

QString LiveScanning::noAnimalMessage() {
    return QStringLiteral("No animal is shown.  Scan the animal's code first.");
}

void LiveScanning::liveScan() {
    if (!m_box.isEnabled() || !m_box.window()->isEnabled())
        return;
    m_box.setFocus(Qt::ShortcutFocusReason);
    emptyBox(); // entering empties it, also when it had the focus already
}

bool LiveScanning::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_box && event->type() == QEvent::FocusIn) {
        emptyBox();
        m_resume = true;
    }
    // The keeper moving on (a click, Tab, an Alt key) ends the scanning; another window taking the
    // keys, or this window greyed under a window it waits for, does not.
    if (watched == &m_box && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why == Qt::MouseFocusReason || why == Qt::TabFocusReason || why == Qt::BacktabFocusReason ||
            why == Qt::ShortcutFocusReason)
            m_resume = false;
    }
    // Back from any other window (a message, Backup/Restore, the rack window): the scanning goes
    // on in the box, never in whichever record box the activation focused.
    const bool back = watched == m_window && m_window &&
                      (event->type() == QEvent::WindowActivate ||
                       (event->type() == QEvent::EnabledChange && m_window->isEnabled()));
    if (back && m_resume) {
        QTimer::singleShot(0, this, [this] {
            if (m_resume && m_boxAlive && m_window && m_window->isActiveWindow() && m_box.isEnabled() &&
                !m_box.hasFocus())
                m_box.setFocus(Qt::ActiveWindowFocusReason);
        });
    }
    // Back from a window a scan opened: the next scan goes to the box again.
    if (watched == &m_activity && event->type() == QEvent::Hide && m_windowOpened) {
        m_windowOpened = false;
        QTimer::singleShot(0, this, [this] {
            if (!m_box.window()->isEnabled() || m_activity.isVisible())
                return;
            m_box.window()->activateWindow();
            liveScan();
        });
    }
    return QObject::eventFilter(watched, event);
}

void LiveScanning::emptyBox() {
    if (m_box.text().isEmpty())
        return;
    m_emptying = true;
    m_box.clear();
    m_emptying = false;
}

void LiveScanning::changed(const QString& text) {
    if (m_emptying)
        return;
    const scanning::ScanVocabulary::LiveMatch match = m_vocabulary.classifyLive(text);
    if (match.kind == Kind::NoMatchYet)
        return; // more characters may complete a scan
    emptyBox();
    try {
        switch (match.kind) {
        case Kind::Word: runWord(*match.word); break;
        case Kind::Clutch: clutchScan(match.code); break;
        case Kind::Food: foodScan(match.code); break;
        case Kind::Animal: animalScan(match.code); break;
        case Kind::Delimiter:
        case Kind::NoMatchYet: break;
        }
    } catch (const std::exception& e) {
        m_prompter.warning(store::errorText(e));
    }
}

bool LiveScanning::animalShown() {
    if (!m_record.isEmpty() && !m_record.inserting())
        return true;
    m_prompter.message(noAnimalMessage());
    return false;
}

void LiveScanning::runWord(const scanning::CommandWord& word) {
    if (word.word == scanning::ScanWords::Print) {
        if (m_printBarcode && m_printBarcode->isEnabled())
            m_printBarcode->trigger();
        return;
    }
    if (!animalShown() || m_activity.isVisible())
        return;
    if (word.word == scanning::ScanWords::Weight) {
        m_windowOpened = true;
        m_hooks.quickPost(word.kind); // waits for the weight and "Finish Activity Code"
        return;
    }
    if (word.quickPost || word.savedAtOnce) {
        storedAtOnce(word.kind);
        return;
    }
    m_windowOpened = true;
    m_activity.openNew();
    m_activity.setKind(word.kind);
    if (!m_activity.isVisible())
        return; // refused for this animal (its message was shown)
    if (word.lengthFocus)
        m_activity.focusFollicleSize();
    else if (word.opensWithMale)
        m_activity.showScanEntry();
}

void LiveScanning::animalScan(const QString& typed) {
    const QString code = m_vocabulary.applyCase(typed);
    const std::optional<QString> id = ids::ScanCodes(m_session.db()).animalId(code);
    if (!id) {
        m_prompter.message(ActivityEntry::scanNotFoundMessage(code));
        return;
    }
    if (!m_hooks.showAnimal(*id))
        m_prompter.message(ActivityEntry::notInMaleListMessage(*id));
}

void LiveScanning::foodScan(const QString& code) {
    if (!animalShown() || m_activity.isVisible())
        return;
    QString& pending = m_activity.entryFlags().pendingFood;
    pending = code;
    if (const std::optional<QString> name = ids::ScanCodes(m_session.db()).foodItem(code))
        pending = *name;
    else
        m_prompter.message(QStringLiteral("Scan error.  No Food Item ") + code);
    storedAtOnce(QStringLiteral("Feed"));
    // Stored at once; whatever kept it from being used is not fed to the next Feed.
    pending.clear();
}

// The record is stored without the Record Activity window coming up; the box keeps the keyboard
// for the next scan, also after a message about the record.
void LiveScanning::storedAtOnce(const QString& kind) {
    m_activity.storeNow(kind); // the activity list follows the window's stored()
    m_box.window()->activateWindow();
    liveScan();
}

void LiveScanning::clutchScan(const QString& code) {
    const std::optional<ids::ScanCodes::ClutchRef> clutch = ids::ScanCodes(m_session.db()).clutch(code);
    if (!clutch || !m_hooks.showClutch(clutch->femaleId, clutch->clutchId))
        return; // an unknown clutch or a female not listed changes nothing
    m_clutch.startHatchDay(QDate::currentDate());
}

} // namespace tovan::ui
