/*
 * These tests check that registering the package association for the user writes a desktop entry,
 * a MIME package and a default that the real freedesktop tools then honour. Each test builds a
 * PrivateHome, so HOME and the XDG folders point into a temporary folder for the test's lifetime.
 * installRecorder puts a shell script where importer would be, and the script records the
 * arguments it is started with. The tests cover quoting of the Exec path, refusal of unusable
 * paths, a second registration that rewrites nothing, and gio starting the program with the
 * package path as one argument.
 */
#include "packages/association_files.h"
#include "packages/package_association.h"
#include "packages/tool_process.h"
#include "scoped_env.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <thread>
#include <sys/stat.h>

using namespace tolvan;
namespace fs = std::filesystem;

namespace {

// A private home: HOME, XDG_DATA_HOME and XDG_CONFIG_HOME inside a fresh folder, and
// no desktop named, so the tools use only the freedesktop files.
struct PrivateHome {
    TempFolder folder;
    ScopedEnv home{"HOME", folder.path() + "home"};
    ScopedEnv data{"XDG_DATA_HOME", folder.path() + "home/data"};
    ScopedEnv config{"XDG_CONFIG_HOME", folder.path() + "home/config"};
    ScopedEnv desktop{"XDG_CURRENT_DESKTOP", ""};
    // The system data folders are fixed to a known list, so xdg-mime lookups do not depend on the
    // caller's environment.
    ScopedEnv dataDirs{"XDG_DATA_DIRS", "/usr/local/share:/usr/share"};

    // Only the config folder is made up front; the data folder stays missing, which lets a test
    // prove that nothing was written there.
    PrivateHome() { fs::create_directories(folder.file("home/config")); }
    std::string dataFile(const std::string &relative) const { return folder.file("home/data/" + relative); }
};

void writeFile(const std::string &path, const std::string &bytes)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete on return; binary mode writes "\r\n" exactly as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A program that stands where `importer` is installed and writes the arguments it
// was started with, one per line, beside itself.
std::string installRecorder(const std::string &folder)
{
    fs::create_directories(folder);
    const std::string program = folder + "/importer";
    // The script writes the argument count, then each argument on its own line, to a temporary
    // file and renames it in the same folder, so a waiting test never reads a half-written
    // arguments.txt.
    writeFile(program, "#!/bin/sh\n"
                                 "printf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/arguments.tmp\"\n"
                                 "mv \"$(dirname \"$0\")/arguments.tmp\" \"$(dirname \"$0\")/arguments.txt\"\n");
    ::chmod(program.c_str(), 0755);
    return program;
}

std::string trimmed(std::string text)
{
    // Strips the trailing newline and spaces that tool output ends with.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string fileText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

} // namespace

// The expected Exec argument wraps the path in double quotes, puts a backslash before quote,
// backslash, dollar and backquote, then doubles every backslash again for desktop-entry string
// unescaping, and doubles "%". For example, one backslash in "/opt/a\b" becomes four in the entry:
// string unescaping leaves two, and Exec unquoting leaves one. A single quote needs nothing.
TEST(PackageAssociationFiles, ExecArgumentSurvivesTheDesktopEntryUnquoting)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/tolvan/importer", "\"/opt/tolvan/importer\""},
        {"/opt/My Programs/importer", "\"/opt/My Programs/importer\""},
        {"/opt/say \"hi\"/importer", "\"/opt/say \\\\\"hi\\\\\"/importer\""},
        {"/opt/a\\b/importer", "\"/opt/a\\\\\\\\b/importer\""},
        {"/opt/$HOME/`x`/importer", "\"/opt/\\\\$HOME/\\\\`x\\\\`/importer\""},
        {"/opt/100%/importer", "\"/opt/100%%/importer\""},
        {"/opt/it's/importer", "\"/opt/it's/importer\""},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(desktopExecArgument(path), expected) << path;

    const std::string entry = importerDesktopEntryText("/opt/My Programs/importer");
    // The leading and trailing "\n" make the search match a whole line, including the %f field
    // code for one file.
    EXPECT_NE(entry.find("\nExec=\"/opt/My Programs/importer\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-tolvan-package;\n"), std::string::npos) << entry;
    EXPECT_NE(packageMimeInfoText().find("<glob pattern=\"*.tvp\"/>"), std::string::npos);
}

TEST(PackageAssociation, RefusesAPathThatADesktopEntryCannotHold)
{
    PrivateHome home;
    // A bare name, a relative path, a path whose newline would add a second Exec key, and an empty
    // path are each rejected with exactly one problem.
    for (const std::string path : {"importer", "relative/importer", "/opt/a\nExec=/bin/evil/importer", ""}) {
        const AssociationResult result = registerPackageAssociation(path);
        EXPECT_FALSE(result.ok) << path;
        EXPECT_FALSE(result.changed);
        ASSERT_EQ(result.problems.size(), 1u);
    }
    EXPECT_FALSE(fs::exists(home.dataFile("applications"))) << "nothing written";
}

TEST(PackageAssociation, RegistersTheTypeAndTheDefaultForTheUserOnceOnly)
{
    PrivateHome home;
    // The folder name holds a space, double quotes and "$", so registration must quote the Exec
    // path to succeed.
    const std::string importer = installRecorder(home.folder.file("Program Files/Tolvan \"1\" $x"));

    const AssociationResult first = registerPackageAssociation(importer);
    // On failure, the first problem is shown as the Dutch text the user would read.
    ASSERT_TRUE(first.ok) << (first.problems.empty() ? QString() : dutchMessage(first.problems[0])).toStdString();
    EXPECT_TRUE(first.changed);

    const std::string package = home.folder.file("x.tvp");
    // A small non-empty header, so the file exists with content when its type is queried.
    writeFile(package, "T*\r\n");
    const ToolRun filetype = runTool("xdg-mime", {"query", "filetype", package}, 10000);
    ASSERT_TRUE(filetype.ok) << (filetype.problem ? dutchMessage(*filetype.problem).toStdString() : std::string());
    EXPECT_EQ(trimmed(filetype.output), "application/x-tolvan-package");
    const ToolRun byDefault = runTool("xdg-mime", {"query", "default", "application/x-tolvan-package"}, 10000);
    ASSERT_TRUE(byDefault.ok) << (byDefault.problem ? dutchMessage(*byDefault.problem).toStdString() : std::string());
    EXPECT_EQ(trimmed(byDefault.output), "tolvan-importer.desktop");

    const std::string entryPath = home.dataFile("applications/tolvan-importer.desktop");
    const std::string mimePath = home.dataFile("mime/packages/tolvan-package.xml");
    EXPECT_EQ(fileText(entryPath), importerDesktopEntryText(importer));
    // Write times are recorded so the second registration can be shown to leave the entry, the
    // MIME package, mime.cache and mimeapps.list untouched.
    const auto entryTime = fs::last_write_time(entryPath);
    const auto mimeTime = fs::last_write_time(mimePath);
    const auto cacheTime = fs::last_write_time(home.dataFile("mime/mime.cache"));
    const std::string mimeApps = home.folder.file("home/config/mimeapps.list");
    // The key=value line in mimeapps.list proves the entry was made the default.
    EXPECT_NE(fileText(mimeApps).find("application/x-tolvan-package=tolvan-importer.desktop"), std::string::npos)
        << "set as the default, not only found as a candidate";
    const auto mimeAppsTime = fs::last_write_time(mimeApps);

    const AssociationResult second = registerPackageAssociation(importer);
    EXPECT_TRUE(second.ok);
    EXPECT_FALSE(second.changed) << "a second run rewrites nothing";
    EXPECT_EQ(fs::last_write_time(entryPath), entryTime);
    EXPECT_EQ(fs::last_write_time(mimePath), mimeTime);
    EXPECT_EQ(fs::last_write_time(home.dataFile("mime/mime.cache")), cacheTime);
    EXPECT_EQ(fs::last_write_time(mimeApps), mimeAppsTime);

    // A new install path changes the Exec line, so the entry must be rewritten and changed
    // reported.
    const std::string moved = installRecorder(home.folder.file("elsewhere"));
    const AssociationResult third = registerPackageAssociation(moved);
    EXPECT_TRUE(third.ok);
    EXPECT_TRUE(third.changed) << "a moved program folder is written anew";
    EXPECT_EQ(fileText(entryPath), importerDesktopEntryText(moved));
}

TEST(PackageAssociation, OpeningAPackageStartsImporterWithItsPathAsOneArgument)
{
    PrivateHome home;
    // GLib checks the program named by Exec before it expands "%%", so a "%" in the
    // folder is left out here; the quoting test above covers it.
    const std::string folder = home.folder.file("Program Files/it's \"Tolvan\" $HOME `x` a\\b");
    // The same folder is used below to find the arguments.txt that the script writes beside
    // itself.
    const std::string importer = installRecorder(folder);
    const AssociationResult result = registerPackageAssociation(importer);
    ASSERT_TRUE(result.ok) << (result.problems.empty() ? QString() : dutchMessage(result.problems[0])).toStdString();

    // The package path holds spaces, ";" and "$1", which must reach the program unsplit and
    // unexpanded.
    const std::string package = home.folder.file("dir with spaces/My Pack; $1.tvp");
    fs::create_directories(fs::path(package).parent_path());
    writeFile(package, "T*\r\n");
    const ToolRun open = runTool("gio", {"open", package}, 20000);
    ASSERT_TRUE(open.ok) << (open.problem ? dutchMessage(*open.problem).toStdString() : std::string());

    const std::string recorded = folder + "/arguments.txt";
    // gio can return before the launched program has written its file, so this polls up to 200
    // times 50 ms, which is ten seconds.
    for (int i = 0; i < 200 && !fs::exists(recorded); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(recorded)) << "importer was not started";
    // "1" is the argument count: the whole path arrived as a single argument.
    EXPECT_EQ(fileText(recorded), "1\n" + package + "\n");
}
