// The processor-load limit at its maximum, 100 %, with every core busy: the button still changes
// the wallpaper of the real program (no load lies above the limit). The load lasts only as long
// as the five-second average needs to reach it and the change takes.

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "integration/shipped_tables.h"
#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

// Busy loops on every core, ended with the object.
class FullLoad {
public:
    FullLoad()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            auto loop = std::make_unique<QProcess>();
            loop->start("sh", {"-c", "while :; do :; done"});
            loops_.push_back(std::move(loop));
        }
    }
    ~FullLoad()
    {
        for (auto &loop : loops_) {
            loop->kill();
            loop->waitForFinished(5000);
        }
    }
    FullLoad(const FullLoad &) = delete;
    FullLoad &operator=(const FullLoad &) = delete;

private:
    std::vector<std::unique_ptr<QProcess>> loops_;
};

TEST(LoadLimitTest, LimitOneHundredLetsTheButtonChangeUnderFullLoad)
{
    XObserver::ignoreVanishedWindows();
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram program;
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    useShippedTables(program);
    program.writeConfig("[settings]\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\nwisseling=4\r\nvolgorde=2\r\n"
                        "minimized=0\r\nimgnum=2512140010003\r\nimage=2\r\n[scherm]\r\nlinks=0\r\nboven=0\r\n"
                        "[kalender]\r\ntoon=0\r\n");
    waitForStartUp(server, program);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(QString::fromStdString(program.file("Tolvan.bmp"))); }));
    const std::string before = fileBytes(program.file("Tolvan.bmp"));

    const FullLoad load;
    QThread::msleep(6500); // five one-second samples of full load
    // "Wissel Achtergrond", the right button of the bottom row of the 700 x 500 window at 0,0.
    ASSERT_TRUE(server.run("xdotool", {"mousemove", "580", "478", "click", "1"}));
    EXPECT_TRUE(waitUntil([&] { return fileBytes(program.file("Tolvan.bmp")) != before; }, 30000))
        << "the change was skipped at limit 100\n" << program.output();
}

} // namespace
} // namespace tolvan
