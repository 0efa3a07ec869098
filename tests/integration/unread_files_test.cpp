// Nothing is lost when the program ends early or a data file cannot be read: the real program
// writes a table, "config.ini" or "Addon.ini" only after it read that file whole.
// - A quit request (a quit signal or "--quit") while one of start-up's boxes is up, before the
//   tables were read, ends the program within two seconds and writes nothing; the next start
//   keeps the user's rows and merges the new starter rows.
// - A data file that cannot be read (a named pipe, a folder, a file over its size cap) is left as
//   it is through a change, the save that follows it, the close button's save and the end (a
//   quit signal or "--quit").

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "integration/program_commands.h"
#include "unit/shipped_language.h"
#include "integration/runtime_folder.h"
#include "integration/shipped_tables.h"
#include "integration/started_program.h" // last but one: Xlib's macros
#include "integration/session_manager.h" // last: libSM's and libICE's macros

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// How long a quit request may take to end the program, whatever box is open.
constexpr int kQuitDeadlineMs = 2000;

// A user's own collection with two pictures (whose files are gone), beside the starter
// collection's first one, renamed.
constexpr const char *kUserCollections = "1;001;Natuur;;\r\n1;902;Vakantie 2025;;\r\n";
constexpr const char *kUserImages = "2512140010001;001;Bergen;Tolvan;;1;\r\n"
                                    "2512140010002;001;Zee;Tolvan;;1;\r\n"
                                    "2512140010003;001;Wolken;Tolvan;;1;\r\n"
                                    "2512140010004;001;Heuvels;Tolvan;;1;\r\n"
                                    "2512140010005;001;Sterren;Tolvan;;1;\r\n"
                                    "2512149020001;902;Strand;Anna;;5;\r\n"
                                    "2512149020002;902;Duinen;Anna;;5;\r\n";
const char *const kDataFiles[] = {"collecties.ini", "images.ini", "config.ini", "Addon.ini"};

// What a data file is: its kind, identity and size, and its bytes when it is small (a sparse file
// over the cap is compared by its identity, size and time alone).
struct FileState {
    bool exists = false;
    bool regular = false;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;
    std::string bytes;
    bool operator==(const FileState &) const = default;
};

FileState stateOf(const std::string &path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return {};
    FileState state{true, S_ISREG(info.st_mode), info.st_ino, info.st_size,
                    std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec, {}};
    if (state.regular && info.st_size < (1 << 20))
        state.bytes = fileBytes(path);
    return state;
}

std::string describe(const FileState &state)
{
    if (!state.exists)
        return "(no file)";
    if (!state.regular)
        return "(not a regular file)";
    return "size " + std::to_string(state.size) + ": " + state.bytes.substr(0, 400);
}

class UnreadFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        XObserver::ignoreVanishedWindows();
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(observer.isOpen());
    }

    // A program folder of a user who has collections of their own.
    void writeUserFolder(StagedProgram &program) const
    {
        std::ofstream(program.file("collecties.ini"), std::ios::binary) << kUserCollections;
        std::ofstream(program.file("images.ini"), std::ios::binary) << kUserImages;
        std::ofstream(program.file("Addon.ini"), std::ios::binary) << "0;Klok;klok\r\n";
        program.writeConfig(kOrderedQuietConfig);
    }

    QProcessEnvironment environment(const QString &path = {}) const
    {
        QProcessEnvironment extra = runtime.environment();
        if (!path.isEmpty())
            extra.insert("PATH", path);
        return extra;
    }

    // Whether the main window (not a box of the same title) is on the screen.
    bool mainWindowShown() const
    {
        for (const auto &[width, height] : observer.shownWindowSizes("Tolvan"))
            if (width >= 600 && height >= 400)
                return true;
        return false;
    }

    // Starts the program and answers every box of start-up until the main window shows.
    void startAnsweringBoxes(StagedProgram &program)
    {
        ASSERT_TRUE(program.start(server.name(), environment()));
        const bool shown = waitUntil([&] {
            if (!program.isRunning() || mainWindowShown())
                return true;
            if (observer.windowShown("Tolvan"))
                server.run("xdotool", {"key", "Return"});
            return false;
        });
        ASSERT_TRUE(program.isRunning()) << program.output();
        ASSERT_TRUE(shown) << program.output();
    }

    // Waits until start-up has composed the current picture: the file is there and whole.
    static bool waitForWallpaper(const StagedProgram &program)
    {
        return waitUntil([&] {
            const std::string now = fileBytes(program.file("Tolvan.bmp"));
            QThread::msleep(200);
            return !now.empty() && now == fileBytes(program.file("Tolvan.bmp"));
        }, 20000);
    }

    XvfbDisplay server{"1024x768x24"};
    XObserver observer{server.name()};
    RuntimeFolder runtime;
};

// The ways a session or a user asks the program to end.
struct QuitRequest {
    const char *name;
    int signal = 0;         // a quit signal
    bool command = false;   // "Tolvan --quit"
    bool session = false;   // the session manager ends the session
};

TEST_F(UnreadFilesTest, AQuitRequestDuringAStartUpBoxEndsAtOnceAndTheUserRowsStay)
{
    for (const QuitRequest &request : {QuitRequest{"SIGTERM", SIGTERM}, QuitRequest{"SIGINT", SIGINT},
                                       QuitRequest{"SIGHUP", SIGHUP}, QuitRequest{"--quit", 0, true},
                                       QuitRequest{"session manager", 0, false, true}}) {
        SCOPED_TRACE(request.name);
        StagedProgram program;
        ASSERT_TRUE(program.isReady());
        // The first start after an update: the new starter rows wait in NEW*.ini.
        ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(program.file("firstrun.ini"))));
        writeUserFolder(program);
        TestSessionManager sessionManager;
        ASSERT_FALSE(sessionManager.address().empty());
        // Without the file-association tool, start-up tells so in a box before it reads the tables.
        QTemporaryDir emptyPath;
        QProcessEnvironment extra = environment(emptyPath.path());
        extra.insert("SESSION_MANAGER", QString::fromStdString(sessionManager.address()));
        ASSERT_TRUE(program.start(server.name(), extra));
        ASSERT_TRUE(waitUntil([&] { return !program.isRunning() || observer.windowShown("Tolvan"); }))
            << program.output();
        ASSERT_TRUE(program.isRunning()) << program.output();
        ASSERT_FALSE(mainWindowShown()) << "the box was expected before the main window";
        ASSERT_TRUE(waitUntil([&] { return sessionManager.hasClient(); }, 10000)) << "not a client of the session";

        QElapsedTimer sinceRequest;
        sinceRequest.start();
        std::optional<CommandResult> quit;
        ASSERT_GT(program.processId(), 0);
        if (request.signal != 0)
            ::kill(static_cast<pid_t>(program.processId()), request.signal);
        else if (request.command)
            quit = runCommand(program, {"--quit"}, program.environment(server.name(), environment()), 30000);
        else
            sessionManager.endSession();
        EXPECT_TRUE(program.endsCleanlyWithin(std::max<int>(0, kQuitDeadlineMs - int(sinceRequest.elapsed()))))
            << "not ended within " << kQuitDeadlineMs << " ms:\n" << program.output();
        if (quit)
            EXPECT_EQ(quit->exitCode, 0) << quit->errorOutput;

        EXPECT_EQ(fileBytes(program.file("collecties.ini")), kUserCollections);
        EXPECT_EQ(fileBytes(program.file("images.ini")), kUserImages);
        EXPECT_EQ(fileBytes(program.file("config.ini")), kOrderedQuietConfig);
        EXPECT_EQ(fileBytes(program.file("Addon.ini")), "0;Klok;klok\r\n");
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(program.file("firstrun.ini"))))
            << "the merge of the starter rows must wait for the next whole start";
        expectNoSanitizerReport(program);

        // The next start merges the starter rows into the user's tables.
        startAnsweringBoxes(program);
        program.stop();
        const std::string collections = fileBytes(program.file("collecties.ini"));
        const std::string images = fileBytes(program.file("images.ini"));
        EXPECT_NE(collections.find(";902;Vakantie 2025;"), std::string::npos) << collections;
        EXPECT_NE(images.find("2512149020002;902;Duinen;Anna;"), std::string::npos) << images;
        EXPECT_NE(images.find("2512140020001;002;Golven;"), std::string::npos) << "no starter row merged:\n" << images;
    }
}

// A data file made unreadable in one of the ways a program folder can hold one.
enum class BadKind { NamedPipe, Folder, OverCap };

void makeBad(const std::string &path, BadKind kind)
{
    fs::remove_all(path);
    switch (kind) {
    case BadKind::NamedPipe:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
    case BadKind::Folder:
        ASSERT_TRUE(fs::create_directory(path));
        break;
    case BadKind::OverCap: {
        // Sparse: far larger than any data file may be, without taking the disk.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{8} << 30), 0);
        ::close(fd);
        break;
    }
    }
}

class UnreadDataFileTest : public UnreadFilesTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(UnreadDataFileTest, IsLeftAsItIsThroughAChangeTheSavesAndTheEnd)
{
    const std::string name = GetParam();
    const bool table = name == "collecties.ini" || name == "images.ini";
    for (const BadKind kind : {BadKind::NamedPipe, BadKind::Folder, BadKind::OverCap}) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)));
        StagedProgram program;
        ASSERT_TRUE(program.isReady());
        useShippedTables(program);
        writeUserFolder(program);
        makeBad(program.file(name), kind);
        std::map<std::string, FileState> before;
        for (const char *file : kDataFiles)
            before[file] = stateOf(program.file(file));

        startAnsweringBoxes(program);
        // The user was told which file is left alone.
        EXPECT_NE(program.output().find(name), std::string::npos) << program.output();
        // A change by the hot key (without readable tables it only tells that it cannot), the
        // save that follows every change, the close button's save and the end's.
        if (!table)
            ASSERT_TRUE(waitForWallpaper(program)) << program.output();
        // Each change writes the file anew (in random order it may show the same picture).
        const FileState wallpaper = stateOf(program.file("Tolvan.bmp"));
        ASSERT_TRUE(server.run("xdotool", {"key", "ctrl+shift+a"}));
        if (!table) {
            EXPECT_TRUE(waitUntil([&] { return stateOf(program.file("Tolvan.bmp")) != wallpaper; }, 10000));
        }
        QThread::msleep(2500);
        // A box the change may have shown (no picture to change to) is answered first.
        EXPECT_TRUE(waitUntil([&] {
            for (const XObserver::Place &place : observer.shownWindows("Tolvan"))
                if (place.width < 600) {
                    server.run("xdotool", {"key", "Return"});
                    return false;
                }
            return true;
        }, 10000));
        // The window's own close button: it saves and hides the window.
        std::optional<XObserver::Place> window;
        for (const XObserver::Place &place : observer.shownWindows("Tolvan"))
            if (place.width >= 600)
                window = place;
        ASSERT_TRUE(window.has_value());
        ASSERT_TRUE(server.run("xdotool", {"mousemove", QString::number(window->x + window->width - 32),
                                           QString::number(window->y + 14), "click", "1"}));
        EXPECT_TRUE(waitUntil([&] { return !mainWindowShown(); }, 10000)) << "the close button did not hide";
        // The end: by a signal or by "--quit", which saves everything once more.
        if (kind == BadKind::Folder) {
            const CommandResult quit =
                runCommand(program, {"--quit"}, program.environment(server.name(), environment()), 30000);
            EXPECT_EQ(quit.exitCode, 0) << quit.errorOutput;
        } else {
            ASSERT_GT(program.processId(), 0);
            ::kill(static_cast<pid_t>(program.processId()), kind == BadKind::NamedPipe ? SIGTERM : SIGHUP);
        }
        EXPECT_TRUE(program.endsCleanlyWithin(10000)) << program.output();

        EXPECT_EQ(stateOf(program.file(name)), before[name]) << describe(stateOf(program.file(name)));
        // The two tables are saved together: the other table stays as it is too.
        if (table)
            for (const char *file : {"collecties.ini", "images.ini"})
                EXPECT_EQ(stateOf(program.file(file)), before[file]) << file;
        // What was read is saved as always.
        if (!table && name != "config.ini")
            EXPECT_NE(program.config().readString("settings", "imgnum", ""), kOrderedFirstPicture)
                << "the change was not remembered";
        expectNoSanitizerReport(program);
    }
}

// The box about a table that cannot be read speaks the language config.ini names, though it
// comes before the settings are read.
TEST_F(UnreadFilesTest, TheUnreadTableIsToldInTheChosenLanguage)
{
    for (const char *language : kShippedLanguages) {
        SCOPED_TRACE(language);
        StagedProgram program;
        ASSERT_TRUE(program.isReady());
        useShippedTables(program);
        writeUserFolder(program);
        program.writeConfig(std::string(kOrderedQuietConfig) + "[taal]\r\ntaal=" + language + "\r\n");
        makeBad(program.file("images.ini"), BadKind::Folder);
        startAnsweringBoxes(program);
        const LanguageTexts texts = shippedLanguage(language);
        const Message unread(Text::Bestanden_LezenMislukt,
                             {Message::plain(program.file("images.ini")), Message(Text::Bestanden_GeenGewoonBestand)});
        EXPECT_NE(program.output().find("Tolvan: " + texts.render(unread).toStdString()), std::string::npos)
            << program.output();
        program.stop();
    }
}

INSTANTIATE_TEST_SUITE_P(DataFiles, UnreadDataFileTest, ::testing::ValuesIn(kDataFiles),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.')) + "_" + name.substr(name.find('.') + 1);
                         });

} // namespace
} // namespace tolvan
