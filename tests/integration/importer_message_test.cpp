// The real importer process talking to a real UpdateMessageServer in this process.

#include "protocol/update_message_folder.h"
#include "platform/ipc/update_message_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tolvan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads a whole file as bytes. When the file cannot be opened nothing is copied, so the result is
// empty and compares unequal to any expected content.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs the event loop until done() holds or a minute has passed.
bool spinUntil(const std::function<bool()> &done)
{
    // Each pass lets queued events of this thread run for up to 10 ms and then sleeps 1 ms. The
    // server object living on this thread can therefore accept and answer while the test waits,
    // and the loop does not spin at full speed when nothing is queued.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Whether the process exists and has not ended (a zombie has ended).
bool isRunning(qint64 pid)
{
    // The state letter sits two characters after the last ')', which is searched from the end
    // because the name in parentheses may itself hold ')' or spaces. For "1234 (importer) S 1 ..."
    // the ')' is at index 14 and index 16 holds 'S'. A vanished process leaves the text empty and
    // counts as not running.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// One test's world: an application object, a private runtime folder (XDG_RUNTIME_DIR) and a
// program folder with a copy of the staged importer and an "import" folder.
class ImporterMessageTest : public ::testing::Test {
protected:
    // XDG_RUNTIME_DIR must be set before any server is made and before any importer starts. The
    // socket folder is taken from it (the first test expects <runtime>/tolvan/<pid>.sock), and
    // each importer inherits the environment when it starts. The importer is copied so that its
    // own folder is program_, with the "import" folder beside it where copied packages are
    // expected.
    void SetUp() override
    {
        ASSERT_TRUE(runtime_.isValid() && program_.isValid() && downloads_.isValid());
        setenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit().constData(), 1);
        fs::copy_file(std::string(TOLVAN_STAGE_DIR) + "/importer", programPath("importer"));
        fs::create_directory(programPath("import"));
    }
    // Unset so a later test in the same process does not point at a runtime folder that has
    // already been removed.
    void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

    std::string programPath(const std::string &name) const { return program_.path().toStdString() + "/" + name; }
    std::string socketFolder() const { return runtime_.path().toStdString() + "/tolvan/"; }
    std::string download(const std::string &name, const std::string &bytes) const
    {
        const std::string path = downloads_.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that returns a
    // value. A process that failed to start is still returned and then fails finishedWithZero.
    std::unique_ptr<QProcess> startImporter(const QStringList &arguments) const
    {
        auto process = std::make_unique<QProcess>();
        process->start(QString::fromStdString(programPath("importer")), arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        return process;
    }
    // The wait goes through spinUntil, so the server keeps handling the importer's message while
    // the importer is waited for. A crash and a nonzero exit code both count as failure.
    static bool finishedWithZero(QProcess &process)
    {
        return spinUntil([&] { return process.state() == QProcess::NotRunning; })
               && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // These members are declared before application_, so they are built before it and outlive it,
    // as QCoreApplication keeps referring to argc and argv.
    int argc_ = 1;
    char name_[32] = "importer_message_test";
    char *argv_[2] = {name_, nullptr};
    QCoreApplication application_{argc_, argv_};
    QTemporaryDir runtime_;
    QTemporaryDir program_;
    QTemporaryDir downloads_;
};

// A plain client of the message socket, run on its own thread: sends bytes, then reads
// until the server closes the connection. Returns what the server answered.
std::future<std::string> exchange(const std::string &socket, const std::string &bytes, bool endWriting = true)
{
    // The client runs on another thread because the server only answers while the calling thread
    // spins the event loop. Everything is captured by copy, since the thread can outlive the
    // caller's arguments.
    return std::async(std::launch::async, [=] {
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        // "(no connection)" stays only if connect fails. An empty answer means the server closed
        // the connection without sending a byte.
        std::string answer = "(no connection)";
        if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            answer.clear();
            // A server that neither answers nor closes makes recv fail after 30 s, which shows up
            // as "(timed out)" instead of blocking the thread for good.
            const timeval limit{30, 0};
            ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            ::send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            // With endWriting false the client keeps its write side open, so the server never sees
            // an end of input and has to drop the sender on its own.
            if (endWriting)
                ::shutdown(descriptor, SHUT_WR);
            char buffer[64];
            ssize_t count = 0;
            while ((count = ::recv(descriptor, buffer, sizeof buffer, 0)) > 0)
                answer.append(buffer, static_cast<std::size_t>(count));
            // A connection closed with unread bytes in it ends in a reset: also an end.
            if (count < 0 && errno != ECONNRESET)
                answer += "(timed out)";
        }
        ::close(descriptor);
        return answer;
    });
}

// Spins the event loop until the client thread has finished; "(no end)" marks a minute without a
// result.
std::string await(std::future<std::string> &future)
{
    if (!spinUntil([&] { return future.wait_for(0s) == std::future_status::ready; }))
        return "(no end)";
    return future.get();
}

using Messages = std::vector<std::pair<qint64, qint64>>;
using MessageSet = std::multiset<std::pair<qint64, qint64>>;

TEST_F(ImporterMessageTest, PackageIsInPlaceAndImporterWaitsUntilTheHandlerHasReturned)
{
    UpdateMessageServer server;
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    EXPECT_EQ(server.socketPath().toStdString(), socketFolder() + std::to_string(getpid()) + ".sock");

    // The explicit length keeps the embedded NUL. The literal holds 14 characters, and 15 also
    // takes in its closing NUL, so the copy must be byte-exact across NUL, CR LF and a 0xff byte,
    // followed by 100000 more bytes.
    const std::string package = std::string("TVP header\0\r\n\xff", 15) + std::string(100000, 'j');
    const std::string source = download("Summer_holidays_2009.tvp", package);
    std::unique_ptr<QProcess> importer;
    qint64 importerId = 0;
    Messages messages;
    bool copyInPlace = false;
    bool runningAfterHandler = false;
    // The handler checks the copy at the moment the message arrives, then sleeps 300 ms and checks
    // the importer again. The importer should still be alive, waiting for an answer that is only
    // sent once the handler has returned. importerId is filled in before finishedWithZero spins
    // the loop, so the handler never sees the initial 0.
    QObject::connect(&server, &UpdateMessageServer::updateMessage, [&](qint64 wParam, qint64 lParam) {
        messages.emplace_back(wParam, lParam);
        // The expected copy name is the first 13 characters of the downloaded name with ".tvp"
        // appended. "Summer_holidays_2009.tvp" becomes "Summer_holida.tvp", while the shorter
        // "pkg.tvp" in a later test becomes "pkg.tvp.tvp".
        copyInPlace = readFile(programPath("import/Summer_holida.tvp")) == package;
        std::this_thread::sleep_for(300ms);
        runningAfterHandler = isRunning(importerId);
    });
    importer = startImporter({QString::fromStdString(source)});
    importerId = importer->processId();
    EXPECT_TRUE(finishedWithZero(*importer));
    EXPECT_EQ(messages, (Messages{{importerId, 999}}));
    EXPECT_TRUE(copyInPlace) << "the package was not complete in the import folder before the message";
    EXPECT_TRUE(runningAfterHandler) << "importer ended before its message had been handled";
}

TEST_F(ImporterMessageTest, FramesAreAnsweredOnlyWhenValidAndOwnIdIsNotHandedOn)
{
    UpdateMessageServer server;
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    Messages messages;
    QObject::connect(&server, &UpdateMessageServer::updateMessage,
                     [&](qint64 wParam, qint64 lParam) { messages.emplace_back(wParam, lParam); });
    const std::string own = std::to_string(getpid());
    struct Case {
        const char *what;
        std::string bytes;
        std::string answer;
        Messages handed;
    };
    // A valid frame is "Tolvan update <wParam> <lParam>" ended by one newline with nothing after
    // it. It is answered "done\n" even when the wParam is this process's own id, though that one
    // is not handed on. Every other case expects an empty answer, meaning the connection was
    // closed without a reply.
    const std::vector<Case> cases = {
        {"import request", "Tolvan update 12345 999\n", "done\n", {{12345, 999}}},
        {"other lParam goes to the receiver", "Tolvan update 12345 998\n", "done\n", {{12345, 998}}},
        {"own id", "Tolvan update " + own + " 999\n", "done\n", {}},
        {"no line end", "Tolvan update 12345 999", "", {}},
        {"wrong name", "Tolvan updatE 12345 999\n", "", {}},
        {"oversized", std::string(4096, '7') + "\n", "", {}},
        {"bytes after the frame", "Tolvan update 12345 999\nmore", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so each row checks only what its own frame produced.
        messages.clear();
        std::future<std::string> answer = exchange(server.socketPath().toStdString(), c.bytes);
        EXPECT_EQ(await(answer), c.answer);
        EXPECT_EQ(messages, c.handed);
    }
}

TEST_F(ImporterMessageTest, SilentSenderIsDroppedWithoutHoldingUpOthers)
{
    UpdateMessageServer server;
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    Messages messages;
    QObject::connect(&server, &UpdateMessageServer::updateMessage,
                     [&](qint64 wParam, qint64 lParam) { messages.emplace_back(wParam, lParam); });
    // The silent sender sends part of a frame and keeps its write side open. The prompt sender is
    // started after it and must still be answered first.
    std::future<std::string> silent = exchange(server.socketPath().toStdString(), "Tolvan upd", false);
    std::future<std::string> prompt = exchange(server.socketPath().toStdString(), "Tolvan update 5 999\n");
    EXPECT_EQ(await(prompt), "done\n");
    // Right after the prompt answer, the silent exchange must not yet be over. It must then end
    // with an empty answer, which is a close by the server within the client's 30 s limit rather
    // than "(timed out)".
    EXPECT_EQ(silent.wait_for(0s), std::future_status::timeout) << "the silent sender was dropped too early";
    EXPECT_EQ(await(silent), "");
    EXPECT_EQ(messages, (Messages{{5, 999}}));
}

TEST_F(ImporterMessageTest, TwentyImportersAtOnceAreEachHandledOnce)
{
    UpdateMessageServer server;
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    Messages messages;
    int depth = 0;
    int deepest = 0;
    // depth counts handlers in progress. The handler spins the event loop for 20 ms, so if the
    // server handed on another message during that time, the nested call would raise deepest to 2.
    QObject::connect(&server, &UpdateMessageServer::updateMessage, [&](qint64 wParam, qint64 lParam) {
        deepest = std::max(deepest, ++depth);
        messages.emplace_back(wParam, lParam);
        // An import that lets the event loop run meanwhile, as a message box would.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        --depth;
    });
    std::vector<std::unique_ptr<QProcess>> importers;
    MessageSet expected;
    std::set<std::string> expectedCopies;
    // Names such as "pack100.tvp" are 11 characters, under the 13 kept, so each copy is the whole
    // name plus ".tvp".
    for (int i = 0; i < 20; ++i) {
        const std::string name = "pack" + std::to_string(100 + i) + ".tvp";
        expectedCopies.insert(name + ".tvp");
        importers.push_back(startImporter({QString::fromStdString(download(name, "package " + name))}));
        expected.insert({importers.back()->processId(), 999});
    }
    for (const std::unique_ptr<QProcess> &importer : importers)
        EXPECT_TRUE(finishedWithZero(*importer));
    // Compared as a multiset because the order in which twenty importers reach the server is not
    // fixed, but each must appear exactly once.
    EXPECT_EQ(MessageSet(messages.begin(), messages.end()), expected);
    EXPECT_EQ(deepest, 1) << "a message was handed on while another was still being handled";
    std::set<std::string> copies;
    for (const fs::directory_entry &entry : fs::directory_iterator(programPath("import")))
        copies.insert(entry.path().filename().string());
    EXPECT_EQ(copies, expectedCopies);
}

// A socket in the runtime folder on a thread of its own: either nobody listens on it any
// more, or it reads a frame and answers it (or not).
class OtherReceiver {
public:
    // Binds a socket file at path. Without listening it is closed at once, leaving a file that
    // refuses connections. A listening receiver accepts one connection and reads up to 64 bytes or
    // up to the first newline, which is left out of the returned frame.
    OtherReceiver(const std::string &path, bool listening, bool answers)
    {
        descriptor_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(descriptor_, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        if (!listening) {
            ::close(descriptor_);
            descriptor_ = -1;
            return;
        }
        ::listen(descriptor_, 4);
        received_ = std::async(std::launch::async, [this, answers] {
            const int connection = ::accept(descriptor_, nullptr, nullptr);
            std::string frame;
            char c = 0;
            while (frame.size() < 64 && ::recv(connection, &c, 1, 0) == 1 && c != '\n')
                frame += c;
            if (answers)
                ::send(connection, "done\n", 5, MSG_NOSIGNAL);
            ::close(connection);
            return frame;
        });
    }
    ~OtherReceiver()
    {
        // Shutting down the listening socket makes a thread still blocked in accept return on
        // Linux, so waiting for it cannot hang when no sender came. The recv on the failed
        // descriptor then ends the read loop at once.
        if (descriptor_ >= 0) {
            ::shutdown(descriptor_, SHUT_RDWR);
            if (received_.valid())
                received_.wait();
            ::close(descriptor_);
        }
    }
    std::future<std::string> &received() { return received_; }

private:
    int descriptor_ = -1;
    std::future<std::string> received_;
};

TEST_F(ImporterMessageTest, EveryReceiverIsAskedAndStaleSocketsAreRemoved)
{
    UpdateMessageServer server;
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    Messages messages;
    QObject::connect(&server, &UpdateMessageServer::updateMessage,
                     [&](qint64 wParam, qint64 lParam) { messages.emplace_back(wParam, lParam); });
    // Three sockets in the shared folder: one stale, one that answers and one that reads but never
    // answers. The importer is expected to reach both listening ones and this test's server, and
    // to delete the stale file.
    OtherReceiver stale(socketFolder() + "1.sock", false, false);
    OtherReceiver answering(socketFolder() + "2.sock", true, true);
    OtherReceiver silent(socketFolder() + "3.sock", true, false);

    // Without arguments nothing is copied, but the request still goes out.
    std::unique_ptr<QProcess> importer = startImporter({});
    const qint64 importerId = importer->processId();
    EXPECT_TRUE(finishedWithZero(*importer));
    // The frame as the receivers return it, without the newline at which their reading loop stops.
    const std::string frame = "Tolvan update " + std::to_string(importerId) + " 999";
    EXPECT_EQ(await(answering.received()), frame);
    EXPECT_EQ(await(silent.received()), frame);
    EXPECT_EQ(messages, (Messages{{importerId, 999}}));
    EXPECT_FALSE(fs::exists(socketFolder() + "1.sock")) << "stale socket left behind";
    EXPECT_TRUE(fs::exists(server.socketPath().toStdString()));
    EXPECT_TRUE(fs::is_empty(programPath("import")));
}

TEST_F(ImporterMessageTest, OnlyTheProgramOfTheImportersFolderAndOlderProgramsAreAsked)
{
    struct Receiver {
        const char *what;
        std::string folderKey;
        bool asked;
    };
    // Each server gets a folder key: the importer's own folder (from programPath(""), the folder
    // path with a trailing slash), another folder, or an empty key. The empty key stands for a
    // receiver from before folder keys and must still be asked.
    const std::vector<Receiver> receivers = {
        {"the program of the importer's folder", programFolderKey(programPath("")), true},
        {"the program of another folder", programFolderKey(downloads_.path().toStdString()), false},
        {"a program from before folder keys", "", true},
    };
    std::vector<std::unique_ptr<UpdateMessageServer>> servers;
    // Sized before the servers are connected, so the handlers can capture the vector by reference
    // and their index by copy without the vector ever growing.
    std::vector<Messages> messages(receivers.size());
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        servers.push_back(std::make_unique<UpdateMessageServer>(receivers[i].folderKey));
        ASSERT_TRUE(servers.back()->listen()) << servers.back()->errorString().toStdString();
        QObject::connect(servers.back().get(), &UpdateMessageServer::updateMessage,
                         [&messages, i](qint64 wParam, qint64 lParam) { messages[i].emplace_back(wParam, lParam); });
    }

    std::unique_ptr<QProcess> importer = startImporter({});
    const qint64 importerId = importer->processId();
    EXPECT_TRUE(finishedWithZero(*importer));
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        SCOPED_TRACE(receivers[i].what);
        EXPECT_EQ(messages[i], receivers[i].asked ? Messages({{importerId, 999}}) : Messages());
    }
}

TEST_F(ImporterMessageTest, UnsafeRuntimeFolderIsUsedByNeitherSide)
{
    const std::string folder = socketFolder();
    // mkdir's mode is reduced by the umask, so the folder is made first and chmod then sets
    // exactly 0755, which lets others read and enter it.
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    UpdateMessageServer server;
    EXPECT_FALSE(server.listen());
    EXPECT_FALSE(server.errorString().isEmpty());
    EXPECT_FALSE(fs::exists(folder + std::to_string(getpid()) + ".sock"));

    // The importer does not talk to a socket that others could have put there.
    OtherReceiver planted(folder + "2.sock", true, true);
    std::unique_ptr<QProcess> importer = startImporter({});
    EXPECT_TRUE(finishedWithZero(*importer));
    // The importer has already ended, so 200 ms is only a margin for a connection it might have
    // made; no frame may have reached the planted receiver.
    EXPECT_EQ(planted.received().wait_for(200ms), std::future_status::timeout);
}

TEST_F(ImporterMessageTest, ServerRemovesItsSocketAndImporterCopesWithoutReceivers)
{
    std::string path;
    {
        // The inner scope ends the server's life, after which its socket file must be gone.
        UpdateMessageServer server;
        ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
        path = server.socketPath().toStdString();
        EXPECT_TRUE(fs::exists(path));
    }
    EXPECT_FALSE(fs::exists(path));
    std::unique_ptr<QProcess> importer = startImporter({QString::fromStdString(download("pkg.tvp", "p"))});
    EXPECT_TRUE(finishedWithZero(*importer));
    // With no receiver at all, the importer still copies the package and exits with 0.
    EXPECT_EQ(readFile(programPath("import/pkg.tvp.tvp")), "p");
}

TEST_F(ImporterMessageTest, SenderOfAnotherUserIsRefused)
{
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to send as another user";
    UpdateMessageServer server;
    ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    Messages messages;
    QObject::connect(&server, &UpdateMessageServer::updateMessage,
                     [&](qint64 wParam, qint64 lParam) { messages.emplace_back(wParam, lParam); });
    // Open the way to the socket, so that only the peer check stands between.
    const std::string socket = server.socketPath().toStdString();
    // These modes open the way to the socket for any user, so a refusal can only come from the
    // server checking who the peer is.
    ASSERT_EQ(chmod(runtime_.path().toLocal8Bit().constData(), 0711), 0);
    ASSERT_EQ(chmod(socketFolder().c_str(), 0711), 0);
    ASSERT_EQ(chmod(socket.c_str(), 0777), 0);

    const pid_t child = fork();
    // The child leaves only through _exit, so it never runs the rest of the test or the
    // destructors of objects it shares with the parent after fork. Its exit code reports the
    // outcome.
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            _exit(2);
        const char frame[] = "Tolvan update 77 999\n";
        ::send(descriptor, frame, sizeof frame - 1, MSG_NOSIGNAL);
        char answer[8];
        // Any byte received means the server answered. A close or an error exits with 0, the
        // expected outcome.
        _exit(::recv(descriptor, answer, sizeof answer, 0) > 0 ? 1 : 0);
    }
    int status = -1;
    // Polling with WNOHANG inside spinUntil keeps the event loop going, so the server can see and
    // refuse the child's connection while the parent waits.
    EXPECT_TRUE(spinUntil([&] { return waitpid(child, &status, WNOHANG) == child; }));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: could not connect, 3: could not change user";
    // A refused frame must not be handed on either.
    EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace tolvan
