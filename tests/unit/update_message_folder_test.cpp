/*
 * Tests the folder where update-message sockets live. It checks how the folder follows
 * XDG_RUNTIME_DIR, with a per-user /tmp fallback, and how socket names join a pid with an optional
 * program-folder key. The key is sixteen hex digits, and every spelling of the same folder gives
 * the same key. Leftover sockets of the same key are removed, and the folder is accepted only as a
 * private directory of this user. Cases that change XDG_RUNTIME_DIR go through RuntimeVariable, so
 * the old value comes back when each case ends.
 */
#include "protocol/update_message_folder.h"

#include "unit/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvan {
namespace {

// Sets or clears XDG_RUNTIME_DIR for one test and puts the old value back afterwards.
class RuntimeVariable {
public:
    // Keeps the old value in an optional, so an unset variable comes back unset rather than empty.
    explicit RuntimeVariable(const char *value)
    {
        if (const char *old = std::getenv("XDG_RUNTIME_DIR"))
            old_ = old;
        if (value)
            setenv("XDG_RUNTIME_DIR", value, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    ~RuntimeVariable()
    {
        if (old_)
            setenv("XDG_RUNTIME_DIR", old_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

private:
    std::optional<std::string> old_;
};

// lstat reports a link as a link, not as its target. A path that cannot be read gives 0, which
// S_ISDIR rejects.
mode_t modeOf(const std::string &path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

TEST(UpdateMessageFolderTest, FolderFollowsTheRuntimeVariable)
{
    // For user 1000 this is /tmp/tolvan-1000/; an empty variable falls back just as an unset one
    // does.
    const std::string fallback = "/tmp/tolvan-" + std::to_string(getuid()) + "/";
    struct Case {
        const char *value;
        std::string folder;
    };
    // A trailing slash in the variable gives no double slash: /run/user/7/ yields
    // /run/user/7/tolvan/.
    for (const Case &c : {Case{"/run/user/1000", "/run/user/1000/tolvan/"}, Case{"/run/user/7/", "/run/user/7/tolvan/"},
                          Case{"", fallback}, Case{nullptr, fallback}}) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        RuntimeVariable variable(c.value);
        EXPECT_EQ(updateMessageFolderPath(), c.folder);
    }
    // Without a key a socket is named by the pid alone; with one, the pid and the key are joined
    // by a hyphen.
    EXPECT_EQ(updateMessageSocketPath("/run/user/7/tolvan/", 4711), "/run/user/7/tolvan/4711.sock");
    EXPECT_EQ(updateMessageSocketPath("/run/user/7/tolvan/", 4711, "af63a24c860189fe"),
              "/run/user/7/tolvan/4711-af63a24c860189fe.sock");
}

TEST(UpdateMessageFolderTest, FolderKeyIsTheHashOfTheCanonicalPath)
{
    // FNV-1a (64 bits) of "/": the importer computes the same digits for its own folder.
    EXPECT_EQ(programFolderKey("/"), "af63a24c860189fe");
    // een reached through a trailing slash, a link or a detour through twee/.. must give een's key
    // every time. twee gives another key, and a missing path gives an empty one.
    TempFolder parent;
    ASSERT_EQ(mkdir(parent.file("een").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(parent.file("twee").c_str(), 0700), 0);
    ASSERT_EQ(symlink(parent.file("een").c_str(), parent.file("link").c_str()), 0);
    const std::string key = programFolderKey(parent.file("een"));
    EXPECT_EQ(key.size(), 16u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(programFolderKey(parent.file("een/")), key);
    EXPECT_EQ(programFolderKey(parent.file("link/")), key) << "a link to the folder is the same folder";
    EXPECT_EQ(programFolderKey(parent.file("twee/../een/")), key);
    EXPECT_NE(programFolderKey(parent.file("twee")), key);
    EXPECT_EQ(programFolderKey(parent.file("gone")), "");
}

TEST(UpdateMessageFolderTest, OnlyOtherSocketsOfTheSameFolderAreLeftOvers)
{
    TempFolder folder;
    // Binding leaves a socket file behind once the descriptor closes.
    const auto makeSocket = [&](const std::string &name) {
        const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = folder.file(name);
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const bool made = bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        close(descriptor);
        return made;
    };
    const std::string key = "0123456789abcdef";
    // Sockets with this key under this pid and another pid, with another key, with no key, and
    // with a pid that is not a number.
    for (const char *name : {"12-0123456789abcdef.sock", "77-0123456789abcdef.sock", "12-fedcba9876543210.sock",
                             "12.sock", "x-0123456789abcdef.sock"})
        ASSERT_TRUE(makeSocket(name)) << name;
    // A plain file with a matching name, to show that only sockets are removed.
    folder.write("13-0123456789abcdef.sock", "not a socket");

    // Only the socket of another pid with this key goes; 77, passed as the last argument, keeps
    // its own socket.
    removeLeftOverSockets(folder.path(), key, 77);
    EXPECT_FALSE(folder.exists("12-0123456789abcdef.sock")) << "left over from an ended program of this folder";
    for (const char *kept : {"77-0123456789abcdef.sock", "12-fedcba9876543210.sock", "12.sock",
                             "x-0123456789abcdef.sock", "13-0123456789abcdef.sock"}) {
        struct stat info {};
        EXPECT_EQ(lstat(folder.file(kept).c_str(), &info), 0) << kept;
    }
}

TEST(UpdateMessageFolderTest, MissingFolderIsCreatedPrivate)
{
    TempFolder parent;
    const std::string folder = parent.file("tolvan/");
    // A zero umask means the 0700 found afterwards comes from prepareUpdateMessageFolder itself;
    // the old mask goes back at once.
    const mode_t oldMask = umask(0);
    std::string error;
    const bool prepared = prepareUpdateMessageFolder(folder, &error);
    umask(oldMask);
    ASSERT_TRUE(prepared) << error;
    EXPECT_TRUE(S_ISDIR(modeOf(folder)));
    EXPECT_EQ(modeOf(folder) & 0777, 0700u);
    // A second program finds it ready.
    EXPECT_TRUE(prepareUpdateMessageFolder(folder, &error)) << error;
}

TEST(UpdateMessageFolderTest, FoldersOthersCouldUseAreRefused)
{
    // Each case makes something at the path before preparing, and every one must fail with a
    // message.
    struct Case {
        const char *what;
        std::function<void(const std::string &path, const TempFolder &parent)> make;
    };
    const std::vector<Case> cases = {
        {"open to everybody", [](const std::string &path, const TempFolder &) {
             mkdir(path.c_str(), 0700);
             chmod(path.c_str(), 0755);
         }},
        {"open to the group", [](const std::string &path, const TempFolder &) {
             mkdir(path.c_str(), 0700);
             chmod(path.c_str(), 0710);
         }},
        {"link to a private folder", [](const std::string &path, const TempFolder &parent) {
             mkdir(parent.file("real").c_str(), 0700);
             symlink(parent.file("real").c_str(), path.c_str());
         }},
        {"a file", [](const std::string &path, const TempFolder &parent) { parent.write("tolvan", "x"); (void)path; }},
        {"missing parent", [](const std::string &, const TempFolder &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder parent;
        const std::string path = parent.file("tolvan");
        c.make(path, parent);
        // The missing-parent case asks for a folder under gone/, which nothing created; the others
        // ask for the path with a slash added.
        const std::string folder = std::string(c.what) == "missing parent" ? parent.file("gone/tolvan/") : path + "/";
        std::string error;
        EXPECT_FALSE(prepareUpdateMessageFolder(folder, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(UpdateMessageFolderTest, FolderOfAnotherUserIsRefused)
{
    // Giving a folder to another owner needs root, so other users skip this test.
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to give a folder away";
    TempFolder parent;
    const std::string folder = parent.file("tolvan/");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    std::string error;
    EXPECT_FALSE(prepareUpdateMessageFolder(folder, &error));
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
}

} // namespace
} // namespace tolvan
