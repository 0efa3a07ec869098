#include "platform/ipc/instance_hand_over.h"

#include "platform/ipc/instance_lock.h"
#include "protocol/update_message_client.h"
#include "protocol/update_message_folder.h"

#include <chrono>
#include <thread>

#include <unistd.h>

namespace tolvan {

namespace {

// How long a holder that has just taken the lock may take to open its socket.
constexpr auto SocketWait = std::chrono::seconds(5);
// How long the holder may take to answer once connected (it may still be starting, or making
// the change that --change asked for on a busy machine).
constexpr int AnswerWaitMs = 60000;

} // namespace

bool handOverToRunningInstance(const InstanceLock &lock, std::int64_t requestCode)
{
    const UpdateMessage request{static_cast<std::int64_t>(::getpid()), requestCode};
    const auto deadline = std::chrono::steady_clock::now() + SocketWait;
    do {
        const qint64 holder = lock.holder();
        if (holder > 0
            && sendUpdateMessage(updateMessageSocketPath(updateMessageFolderPath(), holder, lock.folderKey()), request,
                                 AnswerWaitMs))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool waitUntilInstanceEnded(InstanceLock &lock, int waitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Taken means the holder has gone; it is given back at once for the next start.
        if (lock.tryTake()) {
            lock.release();
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace tolvan
