// The sender of a change that is told its outcome (`Tolvan --change`), against receivers of this
// test that answer as a Tolvan of this version, of an older one, or a broken one would.
#include "platform/ipc/instance_hand_over.h"
#include "platform/ipc/instance_lock.h"
#include "protocol/update_message_client.h"
#include "protocol/update_message_folder.h"
#include "protocol/update_message_frame.h"

#include "unit/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvan {
namespace {

using namespace std::chrono_literals;

// A receiver on its own thread that reads one frame from every connection and answers with the
// same lines: `acknowledgement` at once, `outcome` after `outcomeDelay`, and then closes the
// connection, or keeps it open without a further word (`holdOpen`). Records the frames.
class ScriptedReceiver {
public:
    // Binds and listens before the thread starts, so a sender that connects as soon as the
    // constructor returns is queued rather than refused.
    ScriptedReceiver(const std::string &path, std::string acknowledgement, std::string outcome,
                     std::chrono::milliseconds outcomeDelay = 0ms, bool holdOpen = false)
        : acknowledgement_(std::move(acknowledgement))
        , outcome_(std::move(outcome))
        , outcomeDelay_(outcomeDelay)
        , holdOpen_(holdOpen)
    {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The zeroed address and the size minus one keep sun_path terminated; a longer path would
        // be cut short and the shorter path bound.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0) << path;
        EXPECT_EQ(::listen(listener_, 4), 0);
        thread_ = std::thread([this] { run(); });
    }
    // Setting stopping_ ends run() within one 20 ms poll, though an outcome delay can hold it up
    // by that much more. held_ is touched only by the thread, so it is closed after the join.
    ~ScriptedReceiver()
    {
        stopping_ = true;
        thread_.join();
        for (const int connection : held_)
            ::close(connection);
        ::close(listener_);
    }
    ScriptedReceiver(const ScriptedReceiver &) = delete;
    ScriptedReceiver &operator=(const ScriptedReceiver &) = delete;

    // Copies under the lock, since the thread may be adding a frame at the same moment.
    std::vector<std::string> frames() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return frames_;
    }

private:
    void run()
    {
        while (!stopping_) {
            // The 20 ms timeout makes the loop look at stopping_ again at least that often; a
            // timeout or an error just goes round again.
            pollfd wait{listener_, POLLIN, 0};
            if (::poll(&wait, 1, 20) <= 0)
                continue;
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            std::string frame;
            char byte = 0;
            // Reads one byte at a time, up to and including the first newline or
            // UpdateMessageMaxFrame bytes, so nothing past the frame is consumed. If the sender
            // closes first, the partial frame, even an empty one, is still recorded.
            while (frame.size() < UpdateMessageMaxFrame && ::recv(connection, &byte, 1, 0) == 1) {
                frame += byte;
                if (byte == '\n')
                    break;
            }
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                frames_.push_back(frame);
            }
            ::send(connection, acknowledgement_.data(), acknowledgement_.size(), MSG_NOSIGNAL);
            // The delay blocks this thread, so no other connection is accepted meanwhile. With
            // 1200 ms the outcome comes four times past the 300 ms acknowledgement limit.
            std::this_thread::sleep_for(outcomeDelay_);
            ::send(connection, outcome_.data(), outcome_.size(), MSG_NOSIGNAL);
            // A held connection gets no further bytes and no end of stream until the destructor
            // closes it.
            if (holdOpen_)
                held_.push_back(connection);
            else
                ::close(connection);
        }
    }

    int listener_ = -1;
    std::string acknowledgement_;
    std::string outcome_;
    std::chrono::milliseconds outcomeDelay_;
    bool holdOpen_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> frames_;
    std::vector<int> held_;
    std::thread thread_;
};

// Names the outcomes so that a failed EXPECT_EQ prints words instead of an enum's bytes; a value
// outside the switch gives "?".
const char *outcomeName(UpdateMessageOutcome outcome)
{
    switch (outcome) {
    case UpdateMessageOutcome::Done: return "done";
    case UpdateMessageOutcome::Failed: return "failed";
    case UpdateMessageOutcome::Ended: return "ended";
    case UpdateMessageOutcome::NotUnderstood: return "not understood";
    case UpdateMessageOutcome::NobodyListens: return "nobody listens";
    case UpdateMessageOutcome::NotHandled: return "not handled";
    }
    return "?";
}

TEST(ToldChangeSenderTest, TheOutcomeIsWhatTheReceiverSaysAndIsAwaitedBeyondTheAcknowledgementLimit)
{
    struct Case {
        const char *what;
        const char *acknowledgement;
        const char *outcome;
        std::chrono::milliseconds delay; // before the outcome
        bool holdOpen;
        int runsForChecks; // the receiver's process runs for this many checks, then is gone
        UpdateMessageOutcome expected;
        bool busyTold;
    };
    // The acknowledgement may take 300 ms; the outcome may come much later.
    const Case cases[] = {
        {"accepted, then done", "accepted\n", "done\n", 0ms, false, 1000, UpdateMessageOutcome::Done, false},
        {"busy, then done after a while", "busy\n", "done\n", 1200ms, false, 1000, UpdateMessageOutcome::Done, true},
        {"accepted, then failed", "accepted\n", "failed\n", 0ms, false, 1000, UpdateMessageOutcome::Failed, false},
        {"both answers in one piece", "accepted\ndone\n", "", 0ms, false, 1000, UpdateMessageOutcome::Done, false},
        {"an older receiver that ignores the request", "done\n", "", 0ms, false, 1000,
         UpdateMessageOutcome::NotUnderstood, false},
        {"closed after the acknowledgement", "accepted\n", "", 0ms, false, 1000, UpdateMessageOutcome::Ended, false},
        {"the receiver's process is gone, the connection open", "busy\n", "", 0ms, true, 3,
         UpdateMessageOutcome::Ended, true},
        {"no acknowledgement", "", "", 0ms, false, 1000, UpdateMessageOutcome::NotHandled, false},
        {"an answer nobody knows", "maybe\n", "done\n", 0ms, false, 1000, UpdateMessageOutcome::NotHandled, false},
        {"an outcome nobody knows", "accepted\n", "maybe\n", 0ms, false, 1000, UpdateMessageOutcome::Ended, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string socket = folder.file("7.sock");
        const ScriptedReceiver receiver(socket, c.acknowledgement, c.outcome, c.delay, c.holdOpen);

        int busyTold = 0;
        int checks = 0;
        UpdateMessageOutcomeWait wait;
        // receiverRuns counts its calls in checks and answers true only for the first
        // runsForChecks of them. With 3, calls one to three say the process runs and the fourth
        // says it is gone.
        wait.acknowledgementMs = 300;
        wait.checkMs = 100;
        // busy counts its calls; only the cases whose acknowledgement is busy expect exactly one.
        wait.busy = [&] { ++busyTold; };
        wait.receiverRuns = [&] { return ++checks <= c.runsForChecks; };
        const UpdateMessageOutcome outcome =
            deliverToldUpdateMessage(socket, {42, UpdateMessageToldChangeRequest}, wait);
        EXPECT_EQ(outcomeName(outcome), std::string(outcomeName(c.expected)));
        EXPECT_EQ(busyTold, c.busyTold ? 1 : 0);
        // Every case, even one that gets no answer, expects the receiver to have read exactly one
        // frame, which carries the 42 of the request.
        EXPECT_EQ(receiver.frames(), std::vector<std::string>{"Tolvan update 42 1003\n"});
        // Only the delayed case checks the count. Its outcome comes 1200 ms in, so the wait has to
        // have called receiverRuns at least three times.
        if (c.delay > 0ms)
            EXPECT_GE(checks, 3) << "the outcome was awaited in checks beyond the acknowledgement's limit";
    }

    // A socket left over, where nobody listens any more.
    TempFolder folder;
    const std::string leftOver = folder.file("8.sock");
    {
        // Binding creates the socket file, and closing without unlinking leaves it behind with no
        // listener, so connecting to it is refused.
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, leftOver.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(descriptor);
    }
    // A default wait with no callbacks set is enough here, since nothing answers.
    EXPECT_EQ(deliverToldUpdateMessage(leftOver, {42, UpdateMessageToldChangeRequest}, {}),
              UpdateMessageOutcome::NobodyListens);
}

// The hand-over of --change to the holder of the folder's lock (here this process, whose socket
// a scripted receiver stands in for).
TEST(ToldChangeSenderTest, TheHandOverAsksAnOlderHolderTheOldWayAndTellsWhatBecameOfTheChange)
{
    struct Case {
        const char *what;
        const char *acknowledgement;
        const char *outcome;
        ChangeHandOver expected;
        int frames; // 1003 only, or 1003 and then 1001
    };
    // An older holder answers done at once, so the hand-over asks a second time and two frames are
    // recorded; the other cases record one.
    const Case cases[] = {
        {"a holder of this version", "busy\n", "done\n", ChangeHandOver::Done, 1},
        {"a holder that could not change", "accepted\n", "failed\n", ChangeHandOver::Failed, 1},
        {"an older holder", "done\n", "", ChangeHandOver::Done, 2},
        {"a running holder that closed without the outcome", "accepted\n", "", ChangeHandOver::Untold, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder runtime;
        TempFolder program;
        // The variable is saved and pointed at a per-case folder, so the socket folder lies inside
        // it. It is put back only after the inner block ends and the receiver is gone.
        const char *old = std::getenv("XDG_RUNTIME_DIR");
        const std::string kept = old ? old : "";
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        {
            // This process takes the lock, so it is itself the holder. The receiver listens on the
            // path built from the holder's pid and folder key.
            InstanceLock holder(program.path());
            ASSERT_TRUE(holder.tryTake());
            const std::string socket =
                updateMessageSocketPath(updateMessageFolderPath(), holder.holder(), holder.folderKey());
            const ScriptedReceiver receiver(socket, c.acknowledgement, c.outcome);
            int busyTold = 0;
            // Comparing as int keeps a failure's message readable. busy must be told exactly once,
            // and only when the acknowledgement is busy.
            EXPECT_EQ(static_cast<int>(changeInRunningInstance(holder, [&] { ++busyTold; })),
                      static_cast<int>(c.expected));
            EXPECT_EQ(busyTold, std::string(c.acknowledgement) == "busy\n" ? 1 : 0);
            // The frames carry getpid(), as this process is both the sender and the holder.
            const std::string self = "Tolvan update " + std::to_string(::getpid());
            std::vector<std::string> expected{self + " 1003\n"};
            if (c.frames == 2)
                expected.push_back(self + " 1001\n");
            EXPECT_EQ(receiver.frames(), expected);
        }
        if (old)
            ::setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
}

} // namespace
} // namespace tolvan
