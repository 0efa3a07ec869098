/*
 * Keeps one instance per program folder with a QLockFile. The file lives in the runtime folder
 * under the folder key when there is a key and that folder can be prepared, otherwise in the
 * program folder itself. Taking the lock in the runtime folder also removes sockets left by ended
 * instances. holder() reads the pid stored in the lock file.
 */
#include "platform/ipc/instance_lock.h"

#include "protocol/update_message_folder.h"

#include <QLockFile>
#include <QString>

#include <cstdio>

#include <unistd.h>

namespace tolvan {

namespace {

bool runtimeFolderUsable(const std::string &folderKey)
{
    // The reason is not used; only whether the folder could be prepared matters.
    std::string reason;
    return !folderKey.empty() && prepareUpdateMessageFolder(updateMessageFolderPath(), &reason);
}

std::string lockFilePath(const std::string &programFolder, const std::string &folderKey, bool inRuntimeFolder)
{
    if (inRuntimeFolder)
        return updateMessageFolderPath() + folderKey + ".lock";
    std::string folder = programFolder;
    // Adds the separator when it is missing: "/opt/t" gives "/opt/t/.Tolvan.lock".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder + ".Tolvan.lock";
}

} // namespace

InstanceLock::InstanceLock(const std::string &programFolder)
    : folderKey_(programFolderKey(programFolder))
    , inRuntimeFolder_(runtimeFolderUsable(folderKey_))
    , lock_(std::make_unique<QLockFile>(
          QString::fromStdString(lockFilePath(programFolder, folderKey_, inRuntimeFolder_))))
{
    // A live holder keeps its lock however long it runs; only a dead one loses it.
    lock_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryTake()
{
    if (lock_->tryLock(0)) {
        // Sockets of this folder other than ours belong to instances that have ended.
        if (inRuntimeFolder_)
            removeLeftOverSockets(updateMessageFolderPath(), folderKey_, static_cast<long long>(::getpid()));
        return true;
    }
    // LockFailedError means another process holds the lock. Any other error means locking cannot
    // be done at all, and the program goes on as if it held the lock.
    if (lock_->error() == QLockFile::LockFailedError)
        return false;
    std::fprintf(stderr, "Tolvan: cannot lock %s; running without the single-instance check\n",
                 qPrintable(lock_->fileName()));
    return true;
}

void InstanceLock::release()
{
    lock_->unlock();
}

qint64 InstanceLock::holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    // Gives 0 when no lock information can be read.
    return lock_->getLockInfo(&pid, &host, &application) ? pid : 0;
}

} // namespace tolvan
