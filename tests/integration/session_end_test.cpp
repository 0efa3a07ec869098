// The end of a session: SIGTERM (what a logout sends), SIGINT and SIGHUP save everything and end
// the real program as "Afsluiten" does, and the next start, with no change due, shows the
// picture that was on the screen.

#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <signal.h>

#include "integration/shipped_tables.h"
#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

class SessionEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        XObserver::ignoreVanishedWindows();
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
        useShippedTables(program);
        program.writeConfig(kOrderedQuietConfig);
    }

    // Starts the program and waits until start-up has composed the current picture.
    void startAndWaitForWallpaper()
    {
        std::remove(program.file("Tolvan.bmp").c_str());
        waitForStartUp(server, program);
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(QString::fromStdString(program.file("Tolvan.bmp"))); }))
            << program.output();
    }

    // Presses the hot key and waits until the wallpaper file shows another picture.
    std::string changeByHotKey()
    {
        const std::string before = fileBytes(program.file("Tolvan.bmp"));
        EXPECT_TRUE(server.run("xdotool", {"key", "ctrl+shift+a"}));
        std::string now;
        EXPECT_TRUE(waitUntil([&] {
            // Changed, and whole: the same bytes twice in a row.
            now = fileBytes(program.file("Tolvan.bmp"));
            QThread::msleep(200);
            return !now.empty() && now != before && now == fileBytes(program.file("Tolvan.bmp"));
        })) << program.output();
        return now;
    }

    bool endsCleanlyOn(int signalNumber)
    {
        ::kill(static_cast<pid_t>(program.processId()), signalNumber);
        return program.endsCleanlyWithin(20000);
    }

    XvfbDisplay server{"1024x768x24"};
    StagedProgram program;
};

TEST_F(SessionEndTest, SigtermTwoSecondsAfterAHotKeyChangeAndTheNextStartShowsThatPicture)
{
    startAndWaitForWallpaper();
    const std::string changed = changeByHotKey();
    QThread::msleep(2000);
    ASSERT_TRUE(endsCleanlyOn(SIGTERM)) << program.output();
    const std::string shown = currentPicture(program);
    EXPECT_NE(shown, kOrderedFirstPicture);

    // No change is due: the start composes the current picture again.
    startAndWaitForWallpaper();
    EXPECT_TRUE(waitUntil([&] { return fileBytes(program.file("Tolvan.bmp")) == changed; }, 20000))
        << "the second start does not show the picture of the change";
    EXPECT_EQ(currentPicture(program), shown);
    expectNoSanitizerReport(program);
}

TEST_F(SessionEndTest, EachQuitSignalSavesAtOnceBeforeTheProgramEnds)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        program.writeConfig(kOrderedQuietConfig);
        startAndWaitForWallpaper();
        changeByHotKey();
        // Sooner than the save that follows every change: only the signal's save can have
        // written the new current picture.
        ASSERT_TRUE(endsCleanlyOn(signalNumber)) << program.output();
        EXPECT_NE(currentPicture(program), kOrderedFirstPicture);
    }
}

} // namespace
} // namespace tolvan
