// The sender of importer's request, against listening sockets of this test in a runtime folder
// of its own.
#include "protocol/update_message_client.h"
#include "protocol/update_message_folder.h"

#include "unit/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvan {
namespace {

// A socket that listens and never answers: what a sender sent stays in its queue.
class SilentListener {
public:
    explicit SilentListener(const std::string &path)
    {
        descriptor_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(descriptor_, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0) << path;
        EXPECT_EQ(::listen(descriptor_, 4), 0);
        ::fcntl(descriptor_, F_SETFL, O_NONBLOCK);
    }
    ~SilentListener() { ::close(descriptor_); }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    // The bytes of the first connection that came, or "(nobody came)".
    std::string received() const
    {
        const int connection = ::accept(descriptor_, nullptr, nullptr);
        if (connection < 0)
            return "(nobody came)";
        char buffer[128];
        const ssize_t count = ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
        ::close(connection);
        return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
    }

private:
    int descriptor_ = -1;
};

TEST(UpdateMessageSenderTest, OnlyARealPrivateRuntimeFolderIsTrusted)
{
    struct Case {
        const char *what;
        mode_t mode;
        bool viaLink; // "tolvan" is a link to the folder that holds the socket
        const char *expected;
    };
    const Case cases[] = {
        {"private folder", 0700, false, "Tolvan update 42 999\n"},
        {"folder open to others", 0755, false, "(nobody came)"},
        {"link to a private folder", 0700, true, "(nobody came)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder runtime;
        const std::string real = runtime.file(c.viaLink ? "elsewhere" : "tolvan");
        ASSERT_EQ(::mkdir(real.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(real.c_str(), c.mode), 0);
        if (c.viaLink)
            ASSERT_EQ(::symlink(real.c_str(), runtime.file("tolvan").c_str()), 0);
        const SilentListener listener(real + "/7.sock");

        const char *old = std::getenv("XDG_RUNTIME_DIR");
        const std::string kept = old ? old : "";
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        sendUpdateMessageToAll(runtime.path(), UpdateMessage{42, UpdateMessageImportRequest}, 100);
        if (old)
            ::setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");

        EXPECT_EQ(listener.received(), c.expected);
    }
}

} // namespace
} // namespace tolvan
