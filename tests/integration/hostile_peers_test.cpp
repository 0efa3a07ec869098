// The real program under a flood of hostile connections to its message socket: 10,000 peers
// that send nothing, garbage or half a frame, close half-way or hold the connection open.
// Meanwhile the hot key still changes the wallpaper, an honest sender is still answered and
// the real importer still imports; afterwards the program holds no more descriptors than before.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "integration/test_package.h"
#include "integration/runtime_folder.h"
#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

namespace fs = std::filesystem;

constexpr int kConnections = 10000;
// The descriptor limit the program runs with, as on a usual desktop session.
constexpr rlim_t kProgramDescriptors = 1024;

int openDescriptors(qint64 pid)
{
    int count = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        ++count;
    return count;
}

// A connected client socket, or -1. A full listen queue makes connect wait, at most 5 s.
int connectTo(const std::string &path)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return -1;
    const timeval limit{5, 0};
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// An honest sender: one valid frame (lParam 7, which the program ignores) and the answer.
std::string honestExchange(const std::string &path)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int descriptor = -1;
    while (descriptor < 0 && std::chrono::steady_clock::now() < deadline)
        descriptor = connectTo(path);
    if (descriptor < 0)
        return "(no connection)";
    const timeval limit{60, 0};
    ::setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    const std::string frame = "Tolvan update 4242 7\n";
    ::send(descriptor, frame.data(), frame.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[16];
    ssize_t count = 0;
    while ((count = ::recv(descriptor, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, static_cast<std::size_t>(count));
    ::close(descriptor);
    return answer;
}

// The hostile peers, on threads of their own. Peer i behaves by i % 5: closes at once,
// sends garbage and closes, sends half a frame and closes, holds the connection without a
// word, or holds it after half a frame. At most `holdLimit` are held at a time; the oldest
// held one is closed to make room.
class Flood {
public:
    Flood(std::string path, std::size_t holdLimit) : path_(std::move(path)), holdLimit_(holdLimit)
    {
        for (int i = 0; i < 8; ++i)
            threads_.emplace_back([this, i] { run(i); });
    }
    ~Flood() { finish(); }
    Flood(const Flood &) = delete;
    Flood &operator=(const Flood &) = delete;

    int started() const { return next_.load(); }
    int attempted() const { return attempted_.load(); }
    int connected() const { return connected_.load(); }
    // Lets the peers end once kConnections have been started, and waits for them.
    void finish()
    {
        stopping_ = true;
        for (std::thread &thread : threads_)
            if (thread.joinable())
                thread.join();
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const int descriptor : held_)
            ::close(descriptor);
        held_.clear();
    }

private:
    void run(int seed)
    {
        std::mt19937 random(static_cast<unsigned>(seed));
        // At least kConnections peers, and more until the test has done its checks.
        for (int i = next_++; i < kConnections || !stopping_.load(); i = next_++) {
            ++attempted_;
            const int descriptor = connectTo(path_);
            if (descriptor < 0)
                continue;
            ++connected_;
            std::string bytes;
            switch (i % 5) {
            case 1:
                bytes.resize(1 + random() % 300);
                std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(random()); });
                break;
            case 2:
            case 4:
                bytes = "Tolvan update " + std::to_string(i);
                break;
            default:
                break;
            }
            if (!bytes.empty())
                ::send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (i % 5 < 3)
                ::close(descriptor);
            else
                hold(descriptor);
        }
    }
    void hold(int descriptor)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        held_.push_back(descriptor);
        if (held_.size() > holdLimit_) {
            ::close(held_.front());
            held_.pop_front();
        }
    }

    std::string path_;
    std::size_t holdLimit_;
    std::atomic<int> next_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<int> attempted_{0};
    std::atomic<int> connected_{0};
    std::mutex mutex_;
    std::deque<int> held_;
    std::vector<std::thread> threads_;
};

// Whether a file changed from what `before` held (a change writes a new file and renames it).
std::string stampOf(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return "none";
    return std::to_string(info.st_ino) + " " + std::to_string(info.st_mtim.tv_sec) + "."
           + std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(info.st_size);
}

// One change through the hot key; pressed again every 5 s while the load gate skips it.
bool changeThroughHotKey(const XvfbDisplay &server, const StagedProgram &program)
{
    const std::string wallpaper = program.file("Tolvan.bmp");
    const std::string before = stampOf(wallpaper);
    for (int attempt = 0; attempt < 24; ++attempt) {
        if (!server.run("xdotool", {"key", "ctrl+shift+a"}))
            return false;
        if (waitUntil([&] { return stampOf(wallpaper) != before; }, 5000))
            return true;
    }
    return false;
}

TEST(HostilePeersTest, TenThousandHostileConnectionsStopNeitherChangesNorAnHonestImport)
{
    XvfbDisplay server("320x240x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram program;
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    // Sequential order, no automatic change, no online check, no calendar.
    program.writeConfig("[settings]\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\nwisseling=4\r\nvolgorde=2\r\n"
                        "download=0\r\n[kalender]\r\ntoon=0\r\n");
    const RuntimeFolder runtime;
    waitForStartUp(server, program, runtime.environment());
    const rlimit limit{kProgramDescriptors, kProgramDescriptors};
    ASSERT_EQ(::prlimit(static_cast<pid_t>(program.processId()), RLIMIT_NOFILE, &limit, nullptr), 0);
    ASSERT_EQ(runtime.sockets().size(), 1u);
    const std::string socket = runtime.environment().value("XDG_RUNTIME_DIR").toStdString() + "/tolvan/"
                               + runtime.sockets().front();
    const int descriptorsBefore = openDescriptors(program.processId());

    // The peers hold more connections at a time than the program may have descriptors.
    rlimit own{};
    ::getrlimit(RLIMIT_NOFILE, &own);
    own.rlim_cur = own.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &own);
    const std::size_t holdLimit = std::min<std::size_t>(1500, own.rlim_cur > 600 ? own.rlim_cur - 500 : 100);

    const std::string jpeg = fileBytes(program.file("images/2512140010005.jpg"));
    ASSERT_FALSE(jpeg.empty());
    const std::string id = "0912140430001";
    QTemporaryDir downloads;
    const std::string package = downloads.path().toStdString() + "/Vloed.tvp";
    std::ofstream(package, std::ios::binary) << packageBytes("Vloed", "Storm", id, jpeg);

    // The most descriptors the program holds at any moment of the flood, sampled from outside.
    std::atomic<int> mostDescriptors{0};
    std::atomic<bool> sampling{true};
    std::thread sampler([&] {
        while (sampling.load()) {
            mostDescriptors = std::max(mostDescriptors.load(), openDescriptors(program.processId()));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    Flood flood(socket, holdLimit);
    ASSERT_TRUE(waitUntil([&] { return flood.started() >= kConnections / 10; }));
    QProcess importer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(runtime.environment());
    importer.setProcessEnvironment(environment);
    importer.start(QString::fromStdString(program.file("importer")), {QString::fromStdString(package)});
    ASSERT_TRUE(importer.waitForStarted(10000));

    int changes = 0;
    for (int round = 0; round < 3; ++round) {
        changes += changeThroughHotKey(server, program) ? 1 : 0;
        const std::string answer = honestExchange(socket);
        EXPECT_EQ(answer, "done\n") << "round " << round << ", " << flood.started() << " peers started";
    }
    EXPECT_EQ(changes, 3) << "the hot key changed the wallpaper only " << changes << " times during the flood:\n"
                          << program.output();
    ASSERT_TRUE(importer.waitForFinished(120000));
    EXPECT_EQ(importer.exitCode(), 0);
    EXPECT_EQ(fileBytes(program.file("images/" + id + ".jpg")), jpeg) << "the honest import did not land";
    EXPECT_NE(fileBytes(program.file("images.ini")).find(id + ";043;Vloed;Vorne;;"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(program.file("import")));

    flood.finish();
    sampling = false;
    sampler.join();
    std::cout << flood.connected() << " hostile connections; the program held at most " << mostDescriptors.load()
              << " descriptors" << std::endl;
    // Hostile peers never take the program near its descriptor limit, where opening a picture,
    // a settings file or an X connection would fail.
    EXPECT_LT(mostDescriptors.load(), static_cast<int>(kProgramDescriptors / 4));
    // Every peer got its connection: the listen queue never stayed full for 5 s.
    EXPECT_GE(flood.connected(), kConnections);
    EXPECT_EQ(flood.connected(), flood.attempted());
    // Every connection of the flood is closed again: no descriptor is left behind.
    EXPECT_TRUE(waitUntil([&] { return openDescriptors(program.processId()) <= descriptorsBefore; }, 30000))
        << openDescriptors(program.processId()) << " descriptors open, " << descriptorsBefore << " before the flood";
    // And the program still changes and answers.
    EXPECT_TRUE(changeThroughHotKey(server, program)) << program.output();
    EXPECT_EQ(honestExchange(socket), "done\n");
    EXPECT_TRUE(program.isRunning()) << program.output();
    expectNoSanitizerReport(program);
}

} // namespace
} // namespace tolvan
