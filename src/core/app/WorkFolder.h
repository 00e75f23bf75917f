#pragma once

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace tovan::app {

// A folder for work in progress (a store copy, an unpacked archive), removed with the object. A run
// that is killed cannot remove its own, so every run first removes the folders of its kind that
// earlier runs left: a lock file inside tells a dead run's folder from one in use.
class WorkFolder {
public:
    // Makes dir/<name>-XXXXXX after removing the leftovers of that name in dir.
    WorkFolder(const QString& dir, const QString& name);
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return m_lock != nullptr; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& fileName) const { return m_dir.filePath(fileName); }

    // Removes the folders dir/<name>-* whose run has ended; returns how many.
    static int removeLeftovers(const QString& dir, const QString& name);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QLockFile> m_lock; // released before the folder goes
};

} // namespace tovan::app
