// A linked-folder collection made through the running program's dialog (xdotool) on folders a
// user's disk may hold: a named pipe, a link to itself, a folder and an unreadable file named
// as pictures, and a folder of 100,000 files. The scan finishes, says what it left out, and the
// rows it made reach images.ini with the next save.

#include <QDate>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>

#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

// The rows of images.ini that belong to collection `number` made today.
int rowsOfToday(const std::string &imagesFile, const std::string &number)
{
    const std::string prefix = QDate::currentDate().toString(QStringLiteral("yyMMdd")).toStdString() + number;
    std::istringstream lines(fileBytes(imagesFile));
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// The odd entries; the two real pictures are copies of a starter picture.
void fillWithOddEntries(const StagedProgram &program, const std::string &folder)
{
    const std::string picture = fileBytes(program.file("images/2512140010002.jpg"));
    std::ofstream(folder + "/Strand.jpg", std::ios::binary) << picture;
    std::ofstream(folder + "/Geheim.jpg", std::ios::binary) << picture;
    // Unreadable for a user; root reads it all the same. The scan takes it by its name either
    // way: it reads names and kinds only, never a file's bytes.
    ::chmod((folder + "/Geheim.jpg").c_str(), 0);
    ::mkfifo((folder + "/Pijp.jpg").c_str(), 0600);
    ::symlink("Lus.jpg", (folder + "/Lus.jpg").c_str());
    ::mkdir((folder + "/Album.png").c_str(), 0700);
}

void fillWithHundredThousandFiles(const StagedProgram &, const std::string &folder)
{
    for (int i = 0; i < 100000; ++i) {
        const std::string name = folder + "/foto" + std::to_string(100000 + i) + ".jpg";
        ::close(::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    }
}

TEST(LinkedFolderTest, AHostileFolderIsScannedWithoutHangingAndTheCountIsTold)
{
    const struct {
        const char *what;
        std::function<void(const StagedProgram &, const std::string &)> fill;
        int added;
        std::string told;
    } cases[] = {
        {"a pipe, a looping link, a folder and an unreadable file", fillWithOddEntries, 2,
         "Tolvan: 3 item(s) met de naam van een afbeelding zijn geen bestand"},
        {"100,000 files", fillWithHundredThousandFiles, 9997,
         "Tolvan: Er zijn 9997 afbeeldingen toegevoegd; 90003 andere zijn niet toegevoegd"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        XvfbDisplay server("1024x768x24");
        ASSERT_TRUE(server.isRunning());
        StagedProgram program;
        ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
        const std::string folder = program.file("Schijf");
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        c.fill(program, folder);
        program.writeConfig(kQuietWindowAtOrigin);
        waitForStartUp(server, program);

        // "New linked collection", then the name, the folder and "Opslaan" in the dialog that
        // opens in the middle of the window with the name field focused.
        ASSERT_TRUE(server.run("xdotool", {"mousemove", "53", "91", "click", "1"}));
        ASSERT_TRUE(waitUntil([&] { return XObserver(server.name()).windowShown("Eigen Collectie Maken"); }));
        ASSERT_TRUE(server.run("xdotool", {"type", "--delay", "5", "Schijf"}));
        ASSERT_TRUE(server.run("xdotool", {"mousemove", "396", "247", "click", "1"}));
        ASSERT_TRUE(server.run("xdotool", {"type", "--delay", "5", QString::fromStdString(folder)}));
        ASSERT_TRUE(server.run("xdotool", {"mousemove", "468", "286", "click", "1"}));

        // The count is told, and the rows are saved (within seconds of the click).
        EXPECT_TRUE(waitUntil([&] { return program.output().find(c.told) != std::string::npos; }))
            << program.output();
        EXPECT_TRUE(waitUntil([&] { return rowsOfToday(program.file("images.ini"), "801") == c.added; }))
            << rowsOfToday(program.file("images.ini"), "801") << " rows";
        EXPECT_NE(fileBytes(program.file("collecties.ini")).find("1;801;Schijf;" + folder + ";"), std::string::npos);
        EXPECT_TRUE(program.isRunning()) << program.output();
        expectNoSanitizerReport(program);
    }
}

} // namespace
} // namespace tolvan
