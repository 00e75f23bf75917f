#include "WorkFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <chrono>

namespace tovan::app {

namespace {

QString lockName() { return QStringLiteral(".owner.lock"); }

// Long beyond any run: a lock of another computer (whose process cannot be looked up) is taken
// as ended only after this.
constexpr std::chrono::hours lockLife{24};

// A folder without a lock file is one made by a run that did not get to write it yet, unless old.
constexpr qint64 unlockedGraceSeconds = 60;

QString templateAfterCleanup(const QString& dir, const QString& name) {
    WorkFolder::removeLeftovers(dir, name);
    return QDir(dir).filePath(name + QStringLiteral("-XXXXXX"));
}

} // namespace

WorkFolder::WorkFolder(const QString& dir, const QString& name) : m_dir(templateAfterCleanup(dir, name)) {
    if (!m_dir.isValid())
        return;
    auto lock = std::make_unique<QLockFile>(m_dir.filePath(lockName()));
    lock->setStaleLockTime(lockLife);
    if (lock->tryLock(std::chrono::milliseconds(0)))
        m_lock = std::move(lock);
}

WorkFolder::~WorkFolder() { m_lock.reset(); }

int WorkFolder::removeLeftovers(const QString& dir, const QString& name) {
    int removed = 0;
    const QFileInfoList found = QDir(dir).entryInfoList({name + QStringLiteral("-*")},
                                                        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& folder : found) {
        const QString lockPath = QDir(folder.filePath()).filePath(lockName());
        if (QFileInfo::exists(lockPath)) {
            QLockFile lock(lockPath);
            lock.setStaleLockTime(lockLife);
            if (!lock.tryLock(std::chrono::milliseconds(0)))
                continue; // a run in progress
            lock.unlock();
        } else if (folder.lastModified().secsTo(QDateTime::currentDateTime()) < unlockedGraceSeconds) {
            continue;
        }
        if (QDir(folder.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace tovan::app
