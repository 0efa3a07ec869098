// Runs the real importer program, copied into a program folder of its own, and looks at
// what lands in that folder's "import" subfolder.

#include "unit/temp_folder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

// The process environment, copied by run() into the child's environment.
extern char **environ;

namespace tolvan {
namespace {

namespace fs = std::filesystem;

// Lists names byte for byte through readdir, without "." and "..". A folder that cannot be opened,
// such as a removed import folder, gives an empty set; the tests rely on this.
std::set<std::string> namesIn(const std::string &folder)
{
    std::set<std::string> names;
    if (DIR *directory = opendir(folder.c_str())) {
        while (const dirent *entry = readdir(directory)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(directory);
    }
    return names;
}

// Empties a folder with byte-exact names, which Qt's own removal may fail to decode.
void clearFolder(const std::string &folder)
{
    // The error_code overloads do not throw, so a missing folder or an entry that resists removal
    // leaves the rest of the clearing to go on.
    std::error_code ignored;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, ignored))
        fs::remove_all(entry.path(), ignored);
}

// A program folder holding a copy of the staged importer and an empty "import" folder.
// The importer talks to no running main program: its runtime folder is a private empty one.
class ImporterFolder {
public:
    // Copies the staged importer and makes it executable by its owner. Both subfolders are created
    // 0700; "runtime" is what run() passes as XDG_RUNTIME_DIR.
    ImporterFolder()
    {
        const std::string staged = std::string(TOLVAN_STAGE_DIR) + "/importer";
        fs::copy_file(staged, program_.file("importer"));
        fs::permissions(program_.file("importer"), fs::perms::owner_all);
        mkdir(program_.file("import").c_str(), 0700);
        mkdir(program_.file("runtime").c_str(), 0700);
    }

    ~ImporterFolder() { clearFolder(program_.path()); }
    ImporterFolder(const ImporterFolder &) = delete;
    ImporterFolder &operator=(const ImporterFolder &) = delete;

    // The trailing "/" lets callers append a file name directly.
    std::string importFolder() const { return program_.file("import/"); }
    void removeImportFolder() const { fs::remove_all(program_.file("import")); }

    // Runs the importer with these arguments in folder cwd; its exit code, or -1 when it
    // did not end normally within a minute.
    int run(const std::vector<std::string> &arguments, const std::string &cwd) const
    {
        // argv[0] is the full path, because execve does not search PATH.
        std::vector<std::string> words = {program_.file("importer")};
        words.insert(words.end(), arguments.begin(), arguments.end());
        // argv points into the strings of words, so words must stay alive until execve. All of
        // this is built before fork, so the child only calls chdir, execve and _exit.
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<std::string> variables;
        // Every variable is passed on except XDG_RUNTIME_DIR, which is then set to the private
        // runtime folder.
        for (char **entry = environ; *entry; ++entry) {
            if (std::string(*entry).rfind("XDG_RUNTIME_DIR=", 0) != 0)
                variables.push_back(*entry);
        }
        variables.push_back("XDG_RUNTIME_DIR=" + program_.file("runtime"));
        std::vector<char *> envp;
        for (std::string &variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        const pid_t child = fork();
        if (child == 0) {
            // 126 means chdir failed and 127 means execve failed. Any nonzero code fails the
            // tests' checks for 0.
            if (chdir(cwd.c_str()) != 0)
                _exit(126);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        // Polls with WNOHANG every 5 ms. At the deadline it kills and reaps the child, so no
        // zombie remains, and returns -1.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A child ended by a signal also gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    TempFolder program_;
};

// Bytes that a text copy would spoil: NULs, line ends, high bytes; long enough to need
// several reads.
std::string packageBytes(char seed, std::size_t size)
{
    // Byte i is (i * 131 + seed) mod 256. With seed 0 the first bytes are 0, 131, 6, 137. Because
    // 131 is odd, every 256 consecutive bytes take every value, including NUL, '\n', '\r' and high
    // bytes.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + static_cast<std::size_t>(seed)) % 256);
    return bytes;
}

// One run of the importer. A name split over several arguments is how an unquoted path with spaces
// arrives.
struct NameCase {
    const char *what;
    std::string file;                    // the package, relative to the downloads folder
    std::vector<std::string> arguments;  // "@" stands for the downloads folder with "/"
    bool bare;                           // run inside the downloads folder
    std::string copy;                    // name expected in the import folder
};

TEST(UpdateMessageImporterNameTest, PackageIsCopiedUnderItsShortName)
{
    // Expected copies follow a pattern. A name longer than 13 bytes keeps its first 13 bytes and
    // gets ".tvp": "Summer_holidays_2009.tvp" becomes "Summer_holida.tvp". A name of 13 bytes or
    // fewer is kept whole and still gets ".tvp": "pkg.tvp" becomes "pkg.tvp.tvp". Split arguments
    // are joined with one space, only the part after the last "/" counts, and the backslash stays
    // in the name. The 8-bit name is cut at exactly 13 bytes, while the UTF-8 name is cut shorter
    // so that no multi-byte character is split.
    const std::vector<NameCase> cases = {
        {"long name", "Summer_holidays_2009.tvp", {"@Summer_holidays_2009.tvp"}, false, "Summer_holida.tvp"},
        {"short name keeps its extension", "pkg.tvp", {"@pkg.tvp"}, false, "pkg.tvp.tvp"},
        {"thirteen characters", "abcdefghijklm", {"@abcdefghijklm"}, false, "abcdefghijklm.tvp"},
        {"unquoted path with a space", "My Pictures/pkg.tvp", {"@My", "Pictures/pkg.tvp"}, false, "pkg.tvp.tvp"},
        {"unquoted name with a space", "x y.tvp", {"@x", "y.tvp"}, false, "x y.tvp.tvp"},
        {"quoted name with spaces", "My Summer Pack.tvp", {"@My Summer Pack.tvp"}, false, "My Summer Pac.tvp"},
        {"bare name", "abcdefghijklmnop.tvp", {"abcdefghijklmnop.tvp"}, true, "abcdefghijklm.tvp"},
        {"backslash is part of the name", "a\\b.tvp", {"@a\\b.tvp"}, false, "a\\b.tvp.tvp"},
        {"UTF-8 character not split", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.tvp",
         {"@\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.tvp"}, false,
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.tvp"},
        {"8-bit name cut at 13 bytes", "abcdefghijkl\xa9\xa9\xa9.tvp", {"@abcdefghijkl\xa9\xa9\xa9.tvp"}, false,
         "abcdefghijkl\xa9.tvp"},
    };
    // Every case gets a fresh program folder and downloads folder.
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.what);
        ImporterFolder program;
        TempFolder downloads;
        // Creates subfolders that the file needs, as in "My Pictures/pkg.tvp".
        fs::create_directories(fs::path(downloads.file(c.file)).parent_path());
        // The seed comes from the name's first byte, so the package contents differ between most
        // cases.
        const std::string bytes = packageBytes(c.file[0], 200000);
        downloads.write(c.file, bytes);
        // A neighbour whose name differs only by a doubled space must not be taken.
        downloads.write("x  y.tvp", "wrong package");

        std::vector<std::string> arguments;
        for (const std::string &argument : c.arguments)
            arguments.push_back(argument[0] == '@' ? downloads.path() + argument.substr(1) : argument);
        // ASSERT ends the whole test on a nonzero exit, so the later cases do not run.
        ASSERT_EQ(program.run(arguments, downloads.path()), 0);

        // Exactly one entry is allowed: no leftover pieces, and the neighbour "x  y.tvp" is not
        // copied in place of "x y.tvp".
        EXPECT_EQ(namesIn(program.importFolder()), std::set<std::string>{c.copy});
        std::ifstream copy(program.importFolder() + c.copy, std::ios::binary);
        const std::string copied((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
        // Compared with == and reported by size only, so a failure does not print 200000 bytes.
        EXPECT_TRUE(copied == bytes) << "copy differs from the package (" << copied.size() << " bytes)";
        // Cleared here with byte-exact names, such as the 8-bit one, so the folder's own removal
        // has nothing left to decode.
        clearFolder(downloads.path());
    }
}

TEST(UpdateMessageImporterNameTest, OlderCopyOfTheSameNameIsReplaced)
{
    ImporterFolder program;
    TempFolder downloads;
    // The old content is longer than "new". An overwrite without truncation would read "newolder
    // package, …" and fail the getline check below.
    std::ofstream(program.importFolder() + "Summer_holida.tvp") << "an older package, longer than the new one";
    downloads.write("Summer_holidays_2010.tvp", "new");
    ASSERT_EQ(program.run({downloads.file("Summer_holidays_2010.tvp")}, downloads.path()), 0);
    EXPECT_EQ(namesIn(program.importFolder()), std::set<std::string>{"Summer_holida.tvp"});
    std::ifstream copy(program.importFolder() + "Summer_holida.tvp");
    std::string text;
    std::getline(copy, text);
    EXPECT_EQ(text, "new");
}

// Each case must end with exit code 0 and leave the import folder empty.
TEST(UpdateMessageImporterNameTest, NothingToCopyStillEndsWithZero)
{
    struct Case {
        const char *what;
        std::vector<std::string> arguments;
        bool importFolder;
    };
    TempFolder downloads;
    downloads.write("pkg.tvp", "package");
    mkdir(downloads.file("folder.tvp").c_str(), 0700);
    // A pipe with no writer: a blocking open or read would hang, and run() reports that as -1
    // after 60 s.
    mkfifo(downloads.file("pipe.tvp").c_str(), 0600);
    const std::vector<Case> cases = {
        {"no arguments", {}, true},
        {"missing package", {downloads.file("missing.tvp")}, true},
        {"a folder", {downloads.file("folder.tvp")}, true},
        {"a named pipe nobody writes to", {downloads.file("pipe.tvp")}, true},
        {"path ending in a slash", {downloads.path()}, true},
        {"no import folder", {downloads.file("pkg.tvp")}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ImporterFolder program;
        // Without an import folder, the importer must not create one; the last check below tests
        // this.
        if (!c.importFolder)
            program.removeImportFolder();
        ASSERT_EQ(program.run(c.arguments, downloads.path()), 0);
        EXPECT_TRUE(namesIn(program.importFolder()).empty());
        EXPECT_EQ(fs::exists(program.importFolder()), c.importFolder) << "the import folder is never created";
    }
}

} // namespace
} // namespace tolvan
