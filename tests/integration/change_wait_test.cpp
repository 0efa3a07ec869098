// `Tolvan --change` tells the truth about the change it handed to the running Tolvan: it waits
// as long as the change takes while that Tolvan runs (a change that ends after the minute the
// hand-over used to wait is reported done), hears at once when that Tolvan is busy, and says so
// when the change could not be made or that Tolvan ended first. The running Tolvan is held busy
// the real way: the importer hands it a package it refuses, and its message box waits for an
// answer.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "texts/message.h"

#include <filesystem>
#include <string>

#include "integration/program_commands.h"
#include "integration/runtime_folder.h"
#include "integration/shipped_tables.h"
#include "integration/test_package.h"
#include "integration/started_program.h" // last: Xlib's macros
#include "integration/tray_host.h"

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// How long the hand-over used to wait for the answer to --change.
constexpr int kOldAnswerLimitMs = 60000;

// A command started in the background, whose error output is read while it runs.
class RunningCommand {
public:
    RunningCommand(const StagedProgram &program, const QStringList &arguments, const QProcessEnvironment &environment)
    {
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(QString::fromStdString(program.folder()));
        process_.start(QString::fromStdString(program.file("Tolvan")), arguments);
        process_.waitForStarted(10000);
        clock_.start();
    }
    ~RunningCommand()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    RunningCommand(const RunningCommand &) = delete;
    RunningCommand &operator=(const RunningCommand &) = delete;

    bool isRunning() { return process_.state() == QProcess::Running && !process_.waitForFinished(1); }
    // What it wrote to its error output so far.
    std::string errorOutput()
    {
        process_.waitForReadyRead(10);
        errors_ += process_.readAllStandardError().toStdString();
        return errors_;
    }
    // Waits until it has ended; its exit code, or -1 when it did not end normally in time.
    int exitCode(int deadlineMs)
    {
        if (!process_.waitForFinished(deadlineMs) && process_.state() != QProcess::NotRunning)
            return -1;
        errorOutput();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    qint64 elapsedMs() const { return clock_.elapsed(); }

private:
    QProcess process_;
    QElapsedTimer clock_;
    std::string errors_;
};

class ChangeWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        XObserver::ignoreVanishedWindows();
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
        program.writeConfig(kOrderedQuietConfig);
        useShippedTables(program);
        // With a tray the program starts hidden: the only window called Tolvan is then its box.
        ASSERT_TRUE(tray.started());
        ASSERT_TRUE(waitUntil([&] { return TrayHost::isTaken(observer); })) << "trayer did not take the tray";
        ASSERT_TRUE(program.start(server.name(), runtime.environment()));
        ASSERT_TRUE(waitUntil([&] { return runtime.sockets().size() == 1 || !program.isRunning(); }))
            << program.output();
        ASSERT_TRUE(waitUntil([&] { return fs::exists(program.file("Tolvan.bmp")); })) << program.output();
    }

    void TearDown() override
    {
        if (importer.state() != QProcess::NotRunning) {
            importer.kill();
            importer.waitForFinished(5000);
        }
    }

    QProcessEnvironment commandEnvironment() const { return program.environment(server.name(), runtime.environment()); }

    // The line --change prints for the running program, which has this process id.
    // The line the command prints about the running Tolvan, in Dutch: no language is chosen.
    std::string lineAbout(Text what) const
    {
        return "Tolvan: " + dutchMessage(Message(what, {Message::number(program.processId())})).toStdString() + "\n";
    }

    // Holds the running program busy: the real importer hands it a package without a picture,
    // which it refuses in a message box that waits for the user.
    void holdBusyWithABox()
    {
        const std::string package = downloads.path().toStdString() + "/Leeg.tvp";
        writeBytes(package, packageBytes("Leeg", "Storm", "0912140430001", ""));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(runtime.environment());
        importer.setProcessEnvironment(environment);
        importer.start(QString::fromStdString(program.file("importer")), {QString::fromStdString(package)});
        ASSERT_TRUE(importer.waitForStarted(10000));
        ASSERT_TRUE(waitUntil([&] { return program.output().find("is geweigerd") != std::string::npos; }))
            << program.output();
        ASSERT_TRUE(waitUntil([&] { return observer.windowShown("Tolvan"); })) << "the box is not on the screen";
    }

    // The user answers the box: the one top-level window called Tolvan on the screen.
    bool answerTheBox() const
    {
        Window rootReturn = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        Window box = 0;
        if (XQueryTree(observer.display(), observer.root(), &rootReturn, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attributes{};
                if (observer.windowTitle(children[i]) == "Tolvan"
                    && XGetWindowAttributes(observer.display(), children[i], &attributes)
                    && attributes.map_state == IsViewable)
                    box = children[i];
            }
        }
        if (children)
            XFree(children);
        return box != 0 && server.run("xdotool", {"windowfocus", QString::number(box)})
               && server.run("xdotool", {"key", "Return"});
    }

    XvfbDisplay server{"1024x768x24"};
    XObserver observer{server.name()};
    TrayHost tray{server.name()};
    StagedProgram program;
    const RuntimeFolder runtime;
    QTemporaryDir downloads;
    QProcess importer;
};

TEST_F(ChangeWaitTest, ABusyTolvanSaysSoAtOnceAndAChangeEndingAfterTheOldLimitIsReportedDone)
{
    // An idle program accepts the change without a word, and it is made.
    const std::string first = fileBytes(program.file("Tolvan.bmp"));
    const CommandResult idle = runCommand(program, {"--change"}, commandEnvironment());
    EXPECT_EQ(idle.exitCode, 0) << idle.errorOutput;
    EXPECT_EQ(idle.errorOutput, "");
    EXPECT_NE(fileBytes(program.file("Tolvan.bmp")), first);

    holdBusyWithABox();
    const std::string before = fileBytes(program.file("Tolvan.bmp"));
    const std::string pictureBefore = currentPicture(program);
    RunningCommand change(program, {"--change"}, commandEnvironment());
    // The busy program says so at once; the command waits for the change.
    EXPECT_TRUE(waitUntil([&] { return !change.errorOutput().empty() || !change.isRunning(); }, 10000));
    EXPECT_EQ(change.errorOutput(), lineAbout(Text::Opdrachtregel_Bezig));
    EXPECT_LT(change.elapsedMs(), 10000);

    // The box stays longer than the hand-over used to wait for an answer.
    while (change.elapsedMs() < kOldAnswerLimitMs + 2000 && change.isRunning())
        QThread::msleep(200);
    ASSERT_TRUE(change.isRunning()) << "ended while the change had not been made: " << change.errorOutput();
    EXPECT_EQ(fileBytes(program.file("Tolvan.bmp")), before) << "the change came before its turn";

    ASSERT_TRUE(answerTheBox());
    EXPECT_EQ(change.exitCode(30000), 0) << change.errorOutput();
    EXPECT_EQ(change.errorOutput(), lineAbout(Text::Opdrachtregel_Bezig)) << "only the busy line";
    EXPECT_NE(fileBytes(program.file("Tolvan.bmp")), before) << "the change is done when the command ends";
    EXPECT_TRUE(waitUntil([&] { return currentPicture(program) != pictureBefore; }, 4000)) << currentPicture(program);
    EXPECT_TRUE(program.isRunning()) << program.output();
    expectNoSanitizerReport(program);
}

TEST_F(ChangeWaitTest, AChangeThatIsNotMadeIsReportedAsSuch)
{
    // Every picture gone: the running program tries, and cannot change the wallpaper.
    const std::string before = fileBytes(program.file("Tolvan.bmp"));
    for (const fs::directory_entry &picture : fs::directory_iterator(program.file("images")))
        fs::remove_all(picture.path());
    const CommandResult failed = runCommand(program, {"--change"}, commandEnvironment());
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.errorOutput, lineAbout(Text::Opdrachtregel_NietGewisseld));
    EXPECT_EQ(fileBytes(program.file("Tolvan.bmp")), before);

    // The program ends while the command waits for its turn: the command says so, at once.
    holdBusyWithABox();
    RunningCommand change(program, {"--change"}, commandEnvironment());
    ASSERT_TRUE(waitUntil([&] { return !change.errorOutput().empty() || !change.isRunning(); }, 10000));
    const std::string busy = lineAbout(Text::Opdrachtregel_Bezig);
    ASSERT_EQ(change.errorOutput(), busy);
    const std::string ended = lineAbout(Text::Opdrachtregel_GestoptVoorWissel);
    program.kill();
    EXPECT_EQ(change.exitCode(10000), 1);
    EXPECT_EQ(change.errorOutput(), busy + ended);
}

} // namespace
} // namespace tolvan
