// The running program's end of a change that is told its outcome: a real UpdateMessageServer in
// this process, and the real sender (and a plain client) on threads of their own.

#include "platform/ipc/update_message_reply.h"
#include "platform/ipc/update_message_server.h"
#include "protocol/update_message_client.h"
#include "protocol/update_message_frame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvan {
namespace {

using namespace std::chrono_literals;

// Runs the event loop until done() holds or `deadlineMs` has passed.
bool spinUntil(const std::function<bool()> &done, int deadlineMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > deadlineMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

template <typename T>
bool ready(const std::future<T> &future)
{
    return future.wait_for(0s) == std::future_status::ready;
}

// The real sender of --change's request, on its own thread; `busy` is set when the receiver has
// acknowledged it with "busy".
struct ToldSender {
    std::atomic<bool> busy{false};
    std::future<UpdateMessageOutcome> outcome;

    void start(const std::string &socket)
    {
        outcome = std::async(std::launch::async, [this, socket] {
            UpdateMessageOutcomeWait wait;
            wait.acknowledgementMs = 20000;
            wait.checkMs = 50;
            wait.busy = [this] { busy = true; };
            wait.receiverRuns = [] { return true; };
            return deliverToldUpdateMessage(socket, {12345, UpdateMessageToldChangeRequest}, wait);
        });
    }
};

// A plain client that sends the request and reads the answers byte by byte, as they come, until
// the connection ends.
class PlainClient {
public:
    explicit PlainClient(const std::string &socket)
    {
        reader_ = std::thread([this, socket] {
            const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
            if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
                const std::string frame = "Tolvan update 777 1003\n";
                ::send(descriptor, frame.data(), frame.size(), MSG_NOSIGNAL);
                const timeval limit{30, 0};
                ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
                char byte = 0;
                while (::recv(descriptor, &byte, 1, 0) == 1) {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    received_ += byte;
                }
            }
            ::close(descriptor);
            ended_ = true;
        });
    }
    ~PlainClient() { reader_.join(); }
    PlainClient(const PlainClient &) = delete;
    PlainClient &operator=(const PlainClient &) = delete;

    std::string received() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    bool ended() const { return ended_; }

private:
    mutable std::mutex mutex_;
    std::string received_;
    std::atomic<bool> ended_{false};
    std::thread reader_;
};

class ChangeOutcomeMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime_.isValid());
        setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

    int argc_ = 1;
    char name_[40] = "change_outcome_message_test";
    char *argv_[2] = {name_, nullptr};
    QCoreApplication application_{argc_, argv_};
    QTemporaryDir runtime_;
};

// The acknowledgement comes as soon as the request has arrived, before its handling ends; the
// outcome when the receiver finishes the reply it took, or the end of the connection when the
// reply goes unfinished.
TEST_F(ChangeOutcomeMessageTest, TheRequestIsAcknowledgedAtOnceAndAnsweredWhenTheChangeHasEnded)
{
    struct Case {
        const char *what;
        bool busy;                  // what the busy check says
        std::optional<bool> made;   // the change's outcome; nothing: the reply is dropped
        const char *answer;
    };
    const Case cases[] = {
        {"idle, made", false, true, "accepted\ndone\n"},
        {"a change under way, not made", true, false, "busy\nfailed\n"},
        {"the reply dropped unfinished", false, std::nullopt, "accepted\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UpdateMessageServer server;
        ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
        server.setBusyCheck([&] { return c.busy; });
        std::optional<UpdateMessageReply> reply;
        QObject::connect(&server, &UpdateMessageServer::updateMessage, [&](qint64, qint64 lParam) {
            if (lParam == UpdateMessageToldChangeRequest)
                reply = server.answerLater();
        });
        const PlainClient client(server.socketPath().toStdString());
        const std::string acknowledgement = c.busy ? "busy\n" : "accepted\n";
        ASSERT_TRUE(spinUntil([&] { return reply.has_value() && client.received() == acknowledgement; }))
            << client.received();
        EXPECT_FALSE(reply->isEmpty());
        // Held for a while: nothing more comes until the change has ended.
        spinUntil([] { return false; }, 300);
        EXPECT_EQ(client.received(), acknowledgement);
        EXPECT_FALSE(client.ended());
        if (c.made)
            reply->finish(*c.made);
        reply.reset();
        ASSERT_TRUE(spinUntil([&] { return client.ended(); }));
        EXPECT_EQ(client.received(), c.answer);
    }
}

// A change asked for while another request is being handled (its slot waits in a loop of its
// own) is told "busy" at once, and its outcome once its own turn has come and gone.
TEST_F(ChangeOutcomeMessageTest, ARequestThatArrivesWhileAnotherIsHandledIsToldBusyAndThenItsOutcome)
{
    UpdateMessageServer server;
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    ToldSender sender;
    bool busyWhileTheFirstRan = false;
    std::vector<qint64> handled;
    QObject::connect(&server, &UpdateMessageServer::updateMessage, [&](qint64, qint64 lParam) {
        handled.push_back(lParam);
        if (lParam == UpdateMessageImportRequest) {
            sender.start(server.socketPath().toStdString());
            busyWhileTheFirstRan = spinUntil([&] { return sender.busy.load(); });
            return;
        }
        if (lParam == UpdateMessageToldChangeRequest)
            server.answerLater().finish(true);
    });
    std::future<bool> first = std::async(std::launch::async, [&] {
        return sendUpdateMessage(server.socketPath().toStdString(), {5, UpdateMessageImportRequest}, 20000);
    });
    ASSERT_TRUE(spinUntil([&] { return ready(first) && sender.outcome.valid() && ready(sender.outcome); }));
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(busyWhileTheFirstRan) << "no busy acknowledgement while the first request was handled";
    EXPECT_EQ(sender.outcome.get(), UpdateMessageOutcome::Done);
    EXPECT_EQ(handled, (std::vector<qint64>{UpdateMessageImportRequest, UpdateMessageToldChangeRequest}));
}

// The older change request (1001) knows only "done": it is given when the change has ended, made
// or not, and not before.
TEST_F(ChangeOutcomeMessageTest, TheOlderChangeRequestIsAnsweredDoneOnlyWhenTheChangeHasEnded)
{
    for (const bool made : {true, false}) {
        SCOPED_TRACE(made);
        UpdateMessageServer server;
        ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
        std::optional<UpdateMessageReply> reply;
        QObject::connect(&server, &UpdateMessageServer::updateMessage, [&](qint64, qint64 lParam) {
            if (lParam == UpdateMessageChangeRequest)
                reply = server.answerLater();
        });
        std::atomic<bool> finished{false};
        const std::string socket = server.socketPath().toStdString();
        std::future<bool> answered = std::async(std::launch::async, [&] {
            const bool done = sendUpdateMessage(socket, {5, UpdateMessageChangeRequest}, 20000);
            return done && finished.load();
        });
        ASSERT_TRUE(spinUntil([&] { return reply.has_value(); }));
        spinUntil([&] { return ready(answered); }, 300);
        EXPECT_FALSE(ready(answered)) << "answered before the change had ended";
        finished = true;
        reply->finish(made);
        reply.reset();
        ASSERT_TRUE(spinUntil([&] { return ready(answered); }));
        EXPECT_TRUE(answered.get()) << "no \"done\", or one before the change had ended";
    }
}

// A program that ends while a change is awaited closes the connection: the sender's wait ends
// with it, and a reply finished afterwards does nothing.
TEST_F(ChangeOutcomeMessageTest, AReceiverThatEndsWhileAChangeIsAwaitedEndsTheWait)
{
    auto server = std::make_unique<UpdateMessageServer>();
    ASSERT_TRUE(server->listen()) << server->errorString().toStdString();
    std::optional<UpdateMessageReply> reply;
    QObject::connect(server.get(), &UpdateMessageServer::updateMessage, [&](qint64, qint64 lParam) {
        if (lParam == UpdateMessageToldChangeRequest)
            reply = server->answerLater();
    });
    ToldSender sender;
    sender.start(server->socketPath().toStdString());
    ASSERT_TRUE(spinUntil([&] { return reply.has_value(); }));
    server.reset();
    ASSERT_TRUE(spinUntil([&] { return ready(sender.outcome); }));
    EXPECT_EQ(sender.outcome.get(), UpdateMessageOutcome::Ended);
    reply->finish(true);
}

} // namespace
} // namespace tolvan
