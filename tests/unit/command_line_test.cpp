// The command line of the main program: the commands, the window toolkit's own options let
// through, and every kind of usage error with the line that explains it.

#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tolvan;

namespace {

TEST(CommandLineTest, ReadsEachCommandAndLetsTheToolkitOptionsThrough)
{
    struct Case {
        std::vector<std::string> arguments;
        Command command;
    };
    const std::vector<Case> cases = {
        {{}, Command::Start},
        {{"--change"}, Command::Change},
        {{"--show"}, Command::Show},
        {{"--quit"}, Command::Quit},
        {{"--version"}, Command::Version},
        {{"--help"}, Command::Help},
        {{"-h"}, Command::Help},
        {{"--change", "--change"}, Command::Change},
        {{"-platform", "xcb", "--show"}, Command::Show},
        {{"--quit", "-display", ":3"}, Command::Quit},
        {{"-platform=offscreen", "-reverse", "--platform", "wayland"}, Command::Start},
        {{"-style", "Fusion", "-nograb", "--change"}, Command::Change},
    };
    for (const Case &c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.command, c.command) << testing::PrintToString(c.arguments) << ": " << line.error;
        EXPECT_TRUE(line.error.empty()) << line.error;
    }
}

TEST(CommandLineTest, EveryUsageErrorSaysWhatIsWrong)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--chnage"}, "unknown option '--chnage'"},
        {{"--change=1"}, "unknown option '--change=1'"},
        {{"-reverse=1"}, "unknown option '-reverse=1'"},
        {{"picture.jpg"}, "unexpected argument 'picture.jpg'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--change", "--quit"}, "only one command at a time: --change and --quit"},
        {{"--help", "--version"}, "only one command at a time: --help and --version"},
        {{"-platform"}, "option '-platform' needs a value"},
    };
    for (const Case &c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.command, Command::Usage) << testing::PrintToString(c.arguments);
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLineTest, TheUsageNamesEveryCommandAndTheExitCodes)
{
    const std::string usage = usageText();
    for (const char *command : {"--change", "--show", "--quit", "--version", "--help"})
        EXPECT_NE(usage.find(command), std::string::npos) << command;
    EXPECT_NE(usage.find("Exit codes: 0"), std::string::npos);
}

} // namespace
