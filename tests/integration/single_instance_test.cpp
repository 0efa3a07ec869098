// One running program per program folder: further starts on the same folder hand over to the
// running program and end, also when many start at once, and a killed program leaves nothing
// that blocks the next start.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "integration/runtime_folder.h"
#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

// No online check, no automatic change, started hidden in the tray where there is one.
constexpr const char *kQuietConfig = "[settings]\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\nwisseling=4\r\n"
                                     "minimized=1\r\n[kalender]\r\ntoon=0\r\n";

std::string socketOf(qint64 pid, const std::vector<std::string> &sockets)
{
    const std::string prefix = std::to_string(pid) + "-";
    for (const std::string &name : sockets) {
        if (name.rfind(prefix, 0) == 0)
            return name;
    }
    return {};
}

// Both tables, as the program folder holds them.
std::string tables(const StagedProgram &program)
{
    return fileBytes(program.file("collecties.ini")) + "|" + fileBytes(program.file("images.ini"));
}

// A further start of the program in the folder, beside the one the StagedProgram runs.
std::unique_ptr<QProcess> startAnother(const StagedProgram &program, const XvfbDisplay &server,
                                       const RuntimeFolder &runtime)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(program.environment(server.name(), runtime.environment()));
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QString::fromStdString(program.file("Tolvan")), {});
    return process;
}

bool endedWithZero(QProcess &process)
{
    return process.waitForFinished(kStartDeadlineMs) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// The staged folder starts with a first run, which merges the shipped tables and always opens
// the window; it is done once, so that the starts a test looks at are ordinary ones.
void runFirstStart(const XvfbDisplay &server, StagedProgram &program, const RuntimeFolder &runtime)
{
    program.writeConfig(kQuietConfig);
    waitForStartUp(server, program, runtime.environment());
    program.stop();
}

// A tray host on the display, so that the program starts hidden in the tray.
class TrayHost {
public:
    explicit TrayHost(const XvfbDisplay &server)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(server.name()));
        process_.setProcessEnvironment(environment);
        process_.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "60",
                                  "--heighttype", "pixel", "--height", "26", "--SetDockType", "false"});
        XObserver observer(server.name());
        const Atom tray = XInternAtom(observer.display(), "_NET_SYSTEM_TRAY_S0", False);
        ready_ = process_.waitForStarted(10000)
                 && waitUntil([&] { return XGetSelectionOwner(observer.display(), tray) != 0; });
    }
    ~TrayHost()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }
    TrayHost(const TrayHost &) = delete;
    TrayHost &operator=(const TrayHost &) = delete;

    bool isReady() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};

// A private X server, a copy of the staged program folder and a private runtime folder.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    }

    XvfbDisplay server{"1024x768x24"};
    StagedProgram program;
    const RuntimeFolder runtime;
};

TEST_F(SingleInstanceTest, SecondStartShowsTheRunningProgramAndEndsWithoutTouchingAnything)
{
    runFirstStart(server, program, runtime);

    const TrayHost tray(server);
    ASSERT_TRUE(tray.isReady()) << "trayer did not take the tray";
    ASSERT_TRUE(program.start(server.name(), runtime.environment()));
    // Hidden in the tray: the program is up once its socket is there.
    ASSERT_TRUE(waitUntil([&] { return !socketOf(program.processId(), runtime.sockets()).empty(); }))
        << program.output();
    const std::vector<std::string> sockets = runtime.sockets();
    const std::string tablesBefore = tables(program);
    const std::string configBefore = fileBytes(program.file("config.ini"));

    auto second = startAnother(program, server, runtime);
    EXPECT_TRUE(endedWithZero(*second));

    // The first program answers only once its window is shown on the "Collecties" page.
    XObserver observer(server.name());
    EXPECT_TRUE(waitUntil([&] { return observer.windowShown("Tolvan"); })) << "the running program stayed hidden";
    EXPECT_EQ(runtime.sockets(), sockets) << "the second start left a socket or took the first one's";
    EXPECT_EQ(runtime.sockets().size(), 1u);
    EXPECT_EQ(tables(program), tablesBefore);
    EXPECT_EQ(fileBytes(program.file("config.ini")), configBefore);
    EXPECT_TRUE(program.isRunning()) << program.output();
    expectNoSanitizerReport(program);
}

TEST_F(SingleInstanceTest, AProgramKilledOutrightDoesNotBlockTheNextStart)
{
    program.writeConfig(kQuietConfig);
    waitForStartUp(server, program, runtime.environment());
    const std::string killedSocket = socketOf(program.processId(), runtime.sockets());
    ASSERT_FALSE(killedSocket.empty());
    program.kill();

    // Its lock and its socket are left behind; the next start takes over the one and removes the other.
    waitForStartUp(server, program, runtime.environment());
    const std::vector<std::string> sockets = runtime.sockets();
    ASSERT_EQ(sockets.size(), 1u);
    EXPECT_EQ(sockets.front(), socketOf(program.processId(), sockets));
    EXPECT_NE(sockets.front(), killedSocket);
    expectNoSanitizerReport(program);
}

TEST_F(SingleInstanceTest, TwentyStartsAtOnceLeaveOneRunningProgramAndTheTablesAsTheyWere)
{
    runFirstStart(server, program, runtime);
    const std::string tablesBefore = tables(program);

    constexpr int kStarts = 20;
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.push_back(startAnother(program, server, runtime));

    // All but one hand over and end with 0; the one left runs on.
    const auto stillRunning = [&] {
        std::vector<QProcess *> running;
        for (auto &start : starts) {
            if (start->state() != QProcess::NotRunning && !start->waitForFinished(1))
                running.push_back(start.get());
        }
        return running;
    };
    EXPECT_TRUE(waitUntil([&] { return stillRunning().size() <= 1; }));
    const std::vector<QProcess *> running = stillRunning();
    ASSERT_EQ(running.size(), 1u);
    for (auto &start : starts) {
        if (start.get() != running.front())
            EXPECT_TRUE(start->exitStatus() == QProcess::NormalExit && start->exitCode() == 0);
    }
    XObserver observer(server.name());
    EXPECT_TRUE(waitUntil([&] { return observer.windowShown("Tolvan"); }));
    const std::vector<std::string> sockets = runtime.sockets();
    ASSERT_EQ(sockets.size(), 1u);
    EXPECT_EQ(sockets.front(), socketOf(running.front()->processId(), sockets));
    EXPECT_EQ(tables(program), tablesBefore);

    running.front()->terminate();
    EXPECT_TRUE(running.front()->waitForFinished(10000));
}

} // namespace
} // namespace tolvan
