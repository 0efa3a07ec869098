#pragma once

#include <QtGlobal>

#include <memory>
#include <string>

class QLockFile;

namespace tolvan {

// Keeps a program folder to one running main program per user. The lock lives in the
// private runtime folder as "<folderKey>.lock" (in the program folder as ".Tolvan.lock"
// when the runtime folder cannot be used) and is released when the object goes. A lock left
// behind by an instance that ended without releasing it (a crash, kill -9) is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const std::string &programFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // False only when another live instance holds the lock. When locking itself is
    // impossible (no writable place for the lock file) the program runs as before: true.
    bool tryTake();
    // Gives a taken lock back; nothing happens when it is not held.
    void release();

    // The process id of the instance that holds the lock; 0 while that is not known.
    qint64 holder() const;
    // The name of the program folder in the runtime folder (see programFolderKey()).
    const std::string &folderKey() const { return folderKey_; }

private:
    std::string folderKey_;
    bool inRuntimeFolder_ = false;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace tolvan
