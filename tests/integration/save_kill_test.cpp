// Saves cut short by SIGKILL: twenty times the real program is started on large tables, an
// empty import scan through the real importer makes it save everything, and the program is
// killed at a random moment while it does. Every file must then hold either what it held
// before the save or what the save writes, byte for byte, and the next start must work.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>

#include <sys/stat.h>

#include "integration/runtime_folder.h"
#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 20;
constexpr int kCollections = 40;
constexpr int kPicturesPerCollection = 500; // 20,000 picture rows: a save that takes a while
constexpr int kImporterDeadlineMs = 120000;
// The files of the full save ("Addon.ini" once the program keeps an add-on list).
const char *const kSavedFiles[] = {"collecties.ini", "images.ini", "config.ini", "Addon.ini"};

using Files = std::map<std::string, std::optional<std::string>>; // name -> bytes, if the file exists

std::optional<std::string> fileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Files savedFiles(const StagedProgram &program)
{
    Files files;
    for (const char *name : kSavedFiles)
        files[name] = fileBytes(program.file(name));
    return files;
}

// Tables and settings as another program version or a hand edit leaves them: lines end in a
// bare LF and "config.ini" holds only a few keys. The full save writes CR LF and every key,
// so the files before and after it differ in every byte range.
void writeStartFiles(const StagedProgram &program)
{
    std::string collections = "1;001;Natuur;;\n";
    std::string images = "2512140010003;001;Wolken;Tolvan;;1;\n";
    for (int c = 2; c <= kCollections; ++c) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", c);
        collections += std::string("1;") + number + ";Collectie " + number + ";;\n";
        for (int p = 1; p <= kPicturesPerCollection; ++p) {
            char id[32];
            std::snprintf(id, sizeof id, "251214%s%04d", number, p);
            // The picture files are not there: state "5", as start-up would mark them.
            images += std::string(id) + ";" + number + ";Foto " + std::to_string(p) + " van collectie " + number
                      + ";Tolvan;;5;\n";
        }
    }
    std::ofstream(program.file("collecties.ini"), std::ios::binary) << collections;
    std::ofstream(program.file("images.ini"), std::ios::binary) << images;
    program.writeConfig("[settings]\nupdatever=0\nupdatewal=0\ncpuload=100\nwisseling=4\nimgnum=2512140010003\n"
                        "[scherm]\nlinks=0\nboven=0\n[kalender]\ntoon=0\n");
    fs::remove(program.file("firstrun.ini")); // no first-run merge: these tables are the user's
    fs::remove(program.file("Addon.ini"));    // as before the first save, which writes it
}

// The importer without a package: it asks the program to run its import scan, which finds
// nothing and saves everything.
void startImporter(QProcess &importer, const StagedProgram &program, const RuntimeFolder &runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(runtime.environment());
    importer.setProcessEnvironment(environment);
    importer.start(QString::fromStdString(program.file("importer")), {});
}

std::string describe(const std::optional<std::string> &bytes)
{
    return bytes ? std::to_string(bytes->size()) + " bytes" : std::string("missing");
}

TEST(SaveKillTest, EveryFileIsOldOrNewAfterAKillDuringTheSave)
{
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram program;
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    RuntimeFolder runtime;

    // A whole save first: the files before and after it, and how long the request takes.
    writeStartFiles(program);
    waitForStartUp(server, program, runtime.environment());
    const Files before = savedFiles(program);
    QProcess importer;
    QElapsedTimer clock;
    clock.start();
    startImporter(importer, program, runtime);
    ASSERT_TRUE(importer.waitForFinished(kImporterDeadlineMs));
    const qint64 requestMs = clock.elapsed();
    const Files after = savedFiles(program);
    program.stop();
    for (const char *name : {"collecties.ini", "images.ini", "config.ini"})
        ASSERT_NE(before.at(name), after.at(name)) << name << ": the save must change the file";
    ASSERT_EQ(program.output().find("Tolvan:"), std::string::npos) << program.output();

    std::random_device seedSource;
    const unsigned seed = seedSource();
    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> moment(0, requestMs);
    int mixed = 0; // rounds killed between the first and the last file of the save
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        writeStartFiles(program);
        waitForStartUp(server, program, runtime.environment());
        ASSERT_EQ(savedFiles(program), before) << "start-up alone wrote a file";

        const qint64 killAfterMs = moment(random);
        QProcess request;
        startImporter(request, program, runtime);
        QThread::msleep(static_cast<unsigned long>(killAfterMs));
        program.kill();
        request.waitForFinished(kImporterDeadlineMs);

        const Files left = savedFiles(program);
        int renewed = 0;
        for (const char *name : kSavedFiles) {
            const bool isOld = left.at(name) == before.at(name);
            const bool isNew = left.at(name) == after.at(name);
            EXPECT_TRUE(isOld || isNew) << name << " after a kill at " << killAfterMs << " ms is "
                                        << describe(left.at(name)) << ", neither old ("
                                        << describe(before.at(name)) << ") nor new (" << describe(after.at(name))
                                        << ")";
            renewed += isNew && !isOld ? 1 : 0;
        }
        mixed += renewed > 0 && renewed < 3 ? 1 : 0;

        // The next start works on whatever the kill left.
        waitForStartUp(server, program, runtime.environment());
        EXPECT_EQ(program.output().find("Tolvan:"), std::string::npos) << program.output();
        program.stop();
        expectNoSanitizerReport(program);
    }
    std::cout << "a whole save request took " << requestMs << " ms; " << mixed << " of " << kRounds
              << " kills fell between the first and the last file of the save\n";
}

} // namespace
} // namespace tolvan
