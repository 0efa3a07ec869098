#include "platform/ipc/instance_hand_over.h"

#include "platform/ipc/instance_lock.h"
#include "protocol/update_message_client.h"
#include "protocol/update_message_folder.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace tolvan {

namespace {

// How long a holder that has just taken the lock may take to open its socket.
constexpr auto SocketWait = std::chrono::seconds(5);
// How long the holder may take to answer once connected (it may still be starting, or making
// the change that --change asked for on a busy machine); for a change that is told its outcome,
// how long the acknowledgement may take.
constexpr int AnswerWaitMs = 60000;

// Whether the process exists and has not ended (a zombie has ended).
bool processRuns(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// Whether the process has ended within a moment: a process that ends closes its connections
// before it is gone.
bool processEnds(qint64 pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (processRuns(pid)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

ChangeHandOver changeInRunningInstance(const InstanceLock &lock, const std::function<void()> &busy)
{
    const std::int64_t self = static_cast<std::int64_t>(::getpid());
    const auto deadline = std::chrono::steady_clock::now() + SocketWait;
    do {
        const qint64 holder = lock.holder();
        if (holder > 0) {
            const std::string socket = updateMessageSocketPath(updateMessageFolderPath(), holder, lock.folderKey());
            UpdateMessageOutcomeWait wait;
            wait.acknowledgementMs = AnswerWaitMs;
            wait.busy = busy;
            wait.receiverRuns = [holder] { return processRuns(holder); };
            switch (deliverToldUpdateMessage(socket, {self, UpdateMessageToldChangeRequest}, wait)) {
            case UpdateMessageOutcome::Done:
                return ChangeHandOver::Done;
            case UpdateMessageOutcome::Failed:
                return ChangeHandOver::Failed;
            case UpdateMessageOutcome::Ended:
                return processEnds(holder) ? ChangeHandOver::HolderEnded : ChangeHandOver::Untold;
            case UpdateMessageOutcome::NotUnderstood:
                return sendUpdateMessage(socket, {self, UpdateMessageChangeRequest}, AnswerWaitMs)
                           ? ChangeHandOver::Done
                           : ChangeHandOver::NoAnswer;
            case UpdateMessageOutcome::NobodyListens:
            case UpdateMessageOutcome::NotHandled:
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return ChangeHandOver::NoAnswer;
}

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
