// The command line of the real program: --help, --version and usage errors start nothing and
// need no display; --change, --show and --quit reach the Tolvan that runs from the same program
// folder through its message socket, and do what they say without one.

#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "core/command_line.h"
#include "integration/program_commands.h"
#include "integration/runtime_folder.h"
#include "integration/shipped_tables.h"
#include "integration/started_program.h" // last: Xlib's macros
#include "integration/tray_host.h"
#include "unit/shipped_language.h"

namespace tolvan {
namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        XObserver::ignoreVanishedWindows();
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
        program.writeConfig(kOrderedQuietConfig);
    }

    // The environment of a command given on this display.
    QProcessEnvironment commandEnvironment() const { return program.environment(server.name(), runtime.environment()); }

    XvfbDisplay server{"1024x768x24"};
    StagedProgram program;
    const RuntimeFolder runtime;
};

// In the language chosen on the settings page, Dutch when none is: the usage, the errors of a
// wrong command line and the answer that no Tolvan runs.
TEST_F(CommandLineTest, HelpVersionAndUsageErrorsStartNothingAndNeedNoDisplay)
{
    QProcessEnvironment noDisplay = commandEnvironment();
    noDisplay.remove("DISPLAY");
    noDisplay.remove("QT_QPA_PLATFORM");

    struct Language {
        const char *config; // the [taal] section, or none
        const char *file;   // the shipped language file that holds the expected texts
    };
    const Language languages[] = {{"", "Nederlands"},
                                  {"[taal]\r\ntaal=English\r\n", "English"},
                                  {"[taal]\r\ntaal=Espa\xc3\xb1ol\r\n", "Espa\xc3\xb1ol"},
                                  {"[taal]\r\ntaal=Klingon\r\n", "Nederlands"}};
    for (const Language &language : languages) {
        SCOPED_TRACE(language.file);
        program.writeConfig(std::string(kOrderedQuietConfig) + language.config);
        const LanguageTexts texts = shippedLanguage(language.file);
        const auto line = [&texts](const Message &message) {
            return "Tolvan: " + texts.render(message).toStdString() + "\n";
        };
        const std::string configBefore = fileBytes(program.file("config.ini"));

        const CommandResult help = runCommand(program, {"--help"}, noDisplay);
        EXPECT_TRUE(help.ended);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_EQ(QString::fromStdString(help.standardOutput), usageText(texts));

        const CommandResult version = runCommand(program, {"--version"}, noDisplay);
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_TRUE(std::regex_match(version.standardOutput, std::regex("Tolvan [0-9]+\\.[0-9]+\\.[0-9]+\n")))
            << version.standardOutput;

        struct Case {
            QStringList arguments;
            Message error;
        };
        const Case wrong[] = {
            {{"--bogus"}, Message(Text::Opdrachtregel_OnbekendeOptie, {Message::plain("--bogus")})},
            {{"--change", "--quit"},
             Message(Text::Opdrachtregel_EenOpdracht, {Message::plain("--change"), Message::plain("--quit")})},
            {{"picture.jpg"}, Message(Text::Opdrachtregel_OnverwachtArgument, {Message::plain("picture.jpg")})}};
        const std::string tryHelp = texts.render(Message(Text::Opdrachtregel_ProbeerHulp)).toStdString() + "\n";
        for (const Case &c : wrong) {
            const CommandResult result = runCommand(program, c.arguments, noDisplay);
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_EQ(result.errorOutput, line(c.error) + tryHelp);
            EXPECT_TRUE(result.standardOutput.empty());
        }

        // --quit without a running Tolvan: nothing to end.
        const CommandResult quit = runCommand(program, {"--quit"}, noDisplay);
        EXPECT_EQ(quit.exitCode, 0);
        EXPECT_EQ(quit.errorOutput, line(Message(Text::Opdrachtregel_DraaitNiet)));

        EXPECT_EQ(fileBytes(program.file("config.ini")), configBefore) << "a command that starts nothing wrote";
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(program.file("Tolvan.bmp"))));
    EXPECT_TRUE(runtime.sockets().empty());
}

TEST_F(CommandLineTest, ChangeShowAndQuitReachTheRunningTolvan)
{
    const TrayHost tray(server.name());
    XObserver observer(server.name());
    ASSERT_TRUE(waitUntil([&] { return TrayHost::isTaken(observer); })) << "trayer did not take the tray";
    useShippedTables(program); // an ordinary start: hidden in the tray
    ASSERT_TRUE(program.start(server.name(), runtime.environment()));
    ASSERT_TRUE(waitUntil([&] { return runtime.sockets().size() == 1 || !program.isRunning(); })) << program.output();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(QString::fromStdString(program.file("Tolvan.bmp"))); }))
        << program.output();
    EXPECT_FALSE(observer.windowShown("Tolvan")) << "started hidden in the tray";

    const std::string before = fileBytes(program.file("Tolvan.bmp"));
    const CommandResult change = runCommand(program, {"--change"}, commandEnvironment());
    EXPECT_EQ(change.exitCode, 0) << change.errorOutput;
    EXPECT_NE(fileBytes(program.file("Tolvan.bmp")), before) << "the change is done when the command ends";
    // The full save follows the change within two seconds: the file names the picture on the screen.
    EXPECT_TRUE(waitUntil([&] { return currentPicture(program) != kOrderedFirstPicture; }, 4000)) << currentPicture(program);
    EXPECT_FALSE(observer.windowShown("Tolvan")) << "--change opens no window";

    const CommandResult show = runCommand(program, {"--show"}, commandEnvironment());
    EXPECT_EQ(show.exitCode, 0) << show.errorOutput;
    EXPECT_TRUE(waitUntil([&] { return observer.windowShown("Tolvan"); }, 10000));

    // A change and at once --quit: the quit saves what the change made current.
    const std::string shown = currentPicture(program);
    ASSERT_EQ(runCommand(program, {"--change"}, commandEnvironment()).exitCode, 0);
    const CommandResult quit = runCommand(program, {"--quit"}, commandEnvironment());
    EXPECT_EQ(quit.exitCode, 0) << quit.errorOutput;
    EXPECT_TRUE(program.endsCleanlyWithin(1000)) << "--quit returns once Tolvan has ended";
    EXPECT_NE(currentPicture(program), shown);
    EXPECT_TRUE(runtime.sockets().empty());
    expectNoSanitizerReport(program);
}

TEST_F(CommandLineTest, ChangeWithoutARunningTolvanStartsOneThatChanges)
{
    useShippedTables(program);
    QProcess tolvan;
    tolvan.setProcessEnvironment(commandEnvironment());
    tolvan.setWorkingDirectory(QString::fromStdString(program.folder()));
    tolvan.start(QString::fromStdString(program.file("Tolvan")), {"--change"});
    ASSERT_TRUE(tolvan.waitForStarted(10000));
    EXPECT_TRUE(waitUntil([&] { return currentPicture(program) != kOrderedFirstPicture; })) << currentPicture(program);
    EXPECT_EQ(tolvan.state(), QProcess::Running) << "the start stays as the running Tolvan";
    EXPECT_EQ(runCommand(program, {"--quit"}, commandEnvironment()).exitCode, 0);
    EXPECT_TRUE(tolvan.waitForFinished(10000));
}

} // namespace
} // namespace tolvan
