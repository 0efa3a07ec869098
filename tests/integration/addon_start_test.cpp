// The real program starts an add-on marked for autostart; the add-on runs on after the
// program has ended.

#include "integration/xvfb_display.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

// The process exists and is no zombie.
bool isRunning(long pid)
{
    // A process that ends while its file is read fails the read, which the stream buffer
    // throws past the iterators: that process is no longer running.
    std::string text;
    try {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        text.assign(std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>());
    } catch (const std::exception &) {
        return false;
    }
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

TEST(AddonStartTest, AnAutostartedAddonOutlivesTheProgram)
{
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram program;
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    ::mkdir(program.file("Addon").c_str(), 0700);
    ::mkdir(program.file("Addon/ClockAddon").c_str(), 0700);
    const std::string script = program.file("Addon/ClockAddon/ClockAddon");
    std::ofstream(script) << "#!/bin/sh\necho $$ > pid.tmp && mv pid.tmp pid\nwhile :; do sleep 0.1; done\n";
    ::chmod(script.c_str(), 0700);
    std::ofstream(program.file("Addon.ini"), std::ios::binary) << "1;Clock;ClockAddon\r\n0;Weather;WeatherAddon\r\n";
    program.writeConfig("[settings]\r\nminimized=0\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\n"
                        "[next]\r\ndatum=01-01-2100\r\ntijd=0:00:00\r\n");

    waitForStartUp(server, program);
    long pid = 0;
    ASSERT_TRUE(waitUntil([&] { return bool(std::ifstream(program.file("Addon/ClockAddon/pid")) >> pid); }))
        << program.output();

    program.stop();
    EXPECT_TRUE(isRunning(pid)) << "the add-on ends with the program";
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

} // namespace
} // namespace tolvan
