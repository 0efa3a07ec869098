/*
 * Tells each running main program of a program folder about an update over Unix sockets. The
 * sockets are looked up in a per-user runtime folder, which must be a private directory of this
 * user. Their names carry a hash of the program folder's canonical path, and names with only a pid
 * are taken too. Each receiver is connected in turn, its owner is checked against this user, and
 * it is sent one text frame and given time to answer with a line, so the whole call may wait
 * several times.
 */
#include "update_sender.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvan {

namespace {

// "$XDG_RUNTIME_DIR/tolvan/", or "/tmp/tolvan-<uid>/" without XDG_RUNTIME_DIR.
std::string runtimeFolder()
{
    // An empty XDG_RUNTIME_DIR counts as unset.
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        std::string folder = runtime;
        if (folder.back() != '/')
            folder += '/';
        return folder + "tolvan/";
    }
    return "/tmp/tolvan-" + std::to_string(getuid()) + "/";
}

// A real folder of this user that nobody else can enter; anything else is not trusted.
bool isPrivateFolder(const std::string &folder)
{
    struct stat info {};
    // lstat does not follow links, so a symlink in the folder's place is refused; any group or
    // other permission bit refuses it too.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()
           && (info.st_mode & 077) == 0;
}

// The program folder's name in the runtime folder: the 64-bit FNV-1a hash of its canonical
// path (ending in "/") as 16 lower-case hexadecimal digits.
std::string folderKey(const std::string &programFolder)
{
    char *canonical = ::realpath(programFolder.c_str(), nullptr);
    // Without a canonical path the key is empty, and then only sockets named by a pid alone match.
    if (!canonical)
        return {};
    std::string path = canonical;
    std::free(canonical);
    if (path.back() != '/')
        path += '/';
    // The FNV-1a offset basis and prime; unsigned arithmetic wraps modulo 2^64.
    unsigned long long hash = 14695981039346656037ULL;
    for (const unsigned char byte : path)
        hash = (hash ^ byte) * 1099511628211ULL;
    static const char digits[] = "0123456789abcdef";
    std::string key(16, '0');
    // Digits are filled from the right, so the most significant nibble comes first.
    for (int position = 15; position >= 0; --position, hash >>= 4)
        key[static_cast<std::size_t>(position)] = digits[hash & 15];
    return key;
}

bool allDigits(const std::string &text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "<pid>-<key>.sock" of a main program of this program folder, or "<pid>.sock" of one that
// predates the key and could be of any folder.
bool isReceiverName(const std::string &name, const std::string &key)
{
    // "1234.sock" matches any key, "1234-<key>.sock" needs this folder's key, and "ab-<key>.sock"
    // never matches.
    if (!name.ends_with(".sock"))
        return false;
    const std::string stem = name.substr(0, name.size() - 5);
    const std::size_t dash = stem.find('-');
    if (dash == std::string::npos)
        return allDigits(stem);
    return !key.empty() && allDigits(stem.substr(0, dash)) && stem.substr(dash + 1) == key;
}

std::vector<std::string> socketsIn(const std::string &folder, const std::string &key)
{
    std::vector<std::string> sockets;
    DIR *directory = ::opendir(folder.c_str());
    if (!directory)
        return sockets;
    while (const dirent *entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (!isReceiverName(name, key))
            continue;
        struct stat info {};
        const std::string path = folder + name;
        // lstat again, so only socket files themselves count and links to them do not; "." and
        // ".." have already failed the name test.
        if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            sockets.push_back(path);
    }
    ::closedir(directory);
    // Sorted, so receivers are served in the same order each time; the order is by text, so
    // "10.sock" comes before "9.sock".
    std::sort(sockets.begin(), sockets.end());
    return sockets;
}

bool sendAll(int descriptor, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer an EPIPE error instead of a signal.
        const ssize_t sent = ::send(descriptor, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

// Reads until the receiver says "done", closes the connection, or the time is up.
void awaitAnswer(int descriptor, int waitSeconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(waitSeconds);
    std::string answer;
    // The answer's text is not checked: any line end, 64 bytes, the end of the stream or the
    // timeout ends the wait.
    while (answer.find('\n') == std::string::npos && answer.size() < 64) {
        // The time left is worked out again each round, so retries after a signal do not stretch
        // the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return;
        pollfd wait{descriptor, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return;
        char buffer[64];
        const ssize_t count = ::recv(descriptor, buffer, sizeof buffer, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        answer.append(buffer, static_cast<std::size_t>(count));
    }
}

void deliver(const std::string &path, const std::string &frame, int waitSeconds)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path also needs room for the terminating NUL, so a path as long as sun_path or longer is
    // skipped.
    if (path.size() >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return;
    // Bounds a connect that waits for room in a busy receiver's queue, and the send.
    const timeval limit{waitSeconds, 0};
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);

    int connected = -1;
    do {
        connected = ::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0) {
        if (errno == ECONNREFUSED)
            ::unlink(path.c_str()); // its program has ended without removing it
        ::close(descriptor);
        return;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    // The frame goes only to a peer whose socket credentials show this user's uid.
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer
        && peer.uid == getuid() && sendAll(descriptor, frame))
        awaitAnswer(descriptor, waitSeconds);
    ::close(descriptor);
}

} // namespace

void sendUpdateToAll(const std::string &programFolder, long long wParam, long long lParam, int waitSeconds)
{
    const std::string folder = runtimeFolder();
    if (!isPrivateFolder(folder))
        return;
    // E.g. wParam 4321 and lParam 7 give "Tolvan update 4321 7\n".
    const std::string frame = "Tolvan update " + std::to_string(wParam) + " " + std::to_string(lParam) + "\n";
    // Receivers are served one after another, each with its own wait.
    for (const std::string &path : socketsIn(folder, folderKey(programFolder)))
        deliver(path, frame, waitSeconds);
}

} // namespace tolvan
