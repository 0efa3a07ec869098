// A change made in the running program's window is on disk within seconds: the program is
// killed (SIGKILL, as a crash would end it) three seconds after a click, and the change is in
// the files and back after the next start.

#include <QThread>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

TEST(ChangeSavedTest, AFlagSwitchedThroughTheWindowSurvivesAKillThreeSecondsLater)
{
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram program;
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    program.writeConfig(kQuietWindowAtOrigin);
    waitForStartUp(server, program);
    const std::string collections = program.file("collecties.ini");
    ASSERT_TRUE(waitUntil([&] { return fileBytes(collections).find("1;002;Abstract;;\r\n") != std::string::npos; }))
        << "the first-run merge saved the starter collections:\n" << fileBytes(collections);

    // The switch of the second collection, "Abstract", in the collection list.
    ASSERT_TRUE(server.run("xdotool", {"mousemove", "26", "128", "click", "1"}));
    QThread::sleep(3);
    program.kill();

    const std::string saved = fileBytes(collections);
    EXPECT_NE(saved.find("0;002;Abstract;;\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("1;001;Natuur;;\r\n"), std::string::npos) << saved;
    EXPECT_EQ(program.output().find("Tolvan:"), std::string::npos) << "no message was shown:\n" << program.output();

    // The next start finds the collection switched off and keeps it so.
    waitForStartUp(server, program);
    QThread::sleep(1);
    program.stop();
    EXPECT_EQ(fileBytes(collections), saved);
    expectNoSanitizerReport(program);
}

} // namespace
} // namespace tolvan
