#include "platform/ipc/instance_hand_over.h"

#include "platform/ipc/instance_lock.h"
#include "platform/ipc/update_message_client.h"
#include "platform/ipc/update_message_folder.h"

#include <chrono>
#include <thread>

#include <unistd.h>

namespace tolvan {

namespace {

// How long a holder that has just taken the lock may take to open its socket.
constexpr auto SocketWait = std::chrono::seconds(5);
// How long the holder may take to answer once connected (it may still be starting).
constexpr int AnswerWaitMs = 10000;

} // namespace

bool handOverToRunningInstance(const InstanceLock &lock)
{
    const UpdateMessage request{static_cast<std::int64_t>(::getpid()), UpdateMessageShowRequest};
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

} // namespace tolvan
