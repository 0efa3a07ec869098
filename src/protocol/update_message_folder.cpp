/*
 * Finds and checks the per-user runtime folder that holds the main programs' message sockets, and
 * names, lists and removes those sockets. Socket names follow "<pid>-<key>.sock" or "<pid>.sock";
 * parseSocketName splits them and updateMessageSockets filters a folder listing by key, so
 * building, listing and removal all rest on that one pattern. Folder paths are expected to end in
 * "/", as updateMessageFolderPath gives them, because socket paths are built by plain
 * concatenation.
 */
#include "protocol/update_message_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include <limits.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

namespace {

// "/a/b//" becomes "/a/b", while "/" alone is kept. Without this, lstat would follow a symbolic
// link to a folder through the trailing slash and the check would never see the link itself.
std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool allDigits(const std::string &text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The parts of a socket name "<pid>-<key>.sock" or "<pid>.sock" (key empty).
struct SocketName {
    std::string pid;
    std::string key;
};

// "1234-ab.sock" gives pid "1234" and key "ab", and "1234.sock" gives an empty key; the split is
// at the first dash, so "12-a-b.sock" keeps key "a-b", while "12-.sock" and "x-ab.sock" are
// refused. Only the pid is checked for digits.
std::optional<SocketName> parseSocketName(const std::string &name)
{
    constexpr std::string_view Ending = ".sock";
    if (!name.ends_with(Ending))
        return std::nullopt;
    const std::string stem = name.substr(0, name.size() - Ending.size());
    const std::size_t dash = stem.find('-');
    SocketName parts{stem.substr(0, dash), dash == std::string::npos ? std::string() : stem.substr(dash + 1)};
    if (!allDigits(parts.pid) || (dash != std::string::npos && parts.key.empty()))
        return std::nullopt;
    return parts;
}

bool isSocket(const std::string &path)
{
    // lstat, so a symbolic link to a socket is not counted.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

std::string updateMessageFolderPath()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        std::string folder = runtime;
        if (folder.back() != '/')
            folder += '/';
        return folder + "tolvan/";
    }
    return "/tmp/tolvan-" + std::to_string(getuid()) + "/";
}

bool isPrivateUpdateMessageFolder(const std::string &folder, std::string *error)
{
    const std::string path = withoutTrailingSlashes(folder);
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        *error = "cannot examine " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *error = path + " is not a folder";
        return false;
    }
    if (info.st_uid != getuid()) {
        *error = path + " belongs to another user";
        return false;
    }
    // 077 covers every group and other permission bit: 0700 passes, while 0750 or 0701 fails.
    if ((info.st_mode & 077) != 0) {
        *error = path + " is open to other users";
        return false;
    }
    return true;
}

bool prepareUpdateMessageFolder(const std::string &folder, std::string *error)
{
    const std::string path = withoutTrailingSlashes(folder);
    // An entry that already exists is accepted here and left to the check below, which refuses it
    // unless it is a private folder of this user.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    return isPrivateUpdateMessageFolder(path, error);
}

std::string updateMessageSocketPath(const std::string &folder, long long pid, const std::string &folderKey)
{
    return folder + std::to_string(pid) + (folderKey.empty() ? "" : "-" + folderKey) + ".sock";
}

std::string programFolderKey(const std::string &programFolder)
{
    char *resolved = ::realpath(programFolder.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string canonical = resolved;
    std::free(resolved);
    // realpath returns no trailing slash except for "/" itself, which stays "/".
    if (canonical.back() != '/')
        canonical += '/';
    // Each byte is xor-ed in and the hash then multiplied, wrapping modulo 2^64 as unsigned
    // arithmetic does.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : canonical) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    // Sixteen hexadecimal digits plus the terminating zero; %016llx pads with zeros, so every key
    // has exactly 16 characters.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::vector<std::string> updateMessageSockets(const std::string &folder, const std::string &folderKey,
                                              bool withoutKey)
{
    std::vector<std::string> sockets;
    std::error_code error;
    // A missing or unreadable folder yields an empty list through the error code instead of an
    // exception; an error partway stops the listing and keeps what was found.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::optional<SocketName> parts = parseSocketName(name);
        const bool wanted = parts && (parts->key.empty() ? withoutKey : !folderKey.empty() && parts->key == folderKey);
        if (wanted && isSocket(folder + name))
            sockets.push_back(folder + name);
    }
    // Sorted as strings, so "10.sock" comes before "9.sock".
    std::sort(sockets.begin(), sockets.end());
    return sockets;
}

void removeLeftOverSockets(const std::string &folder, const std::string &folderKey, long long ownPid)
{
    // Without a key nothing is removed, so keyless sockets are never touched here.
    if (folderKey.empty())
        return;
    const std::string own = updateMessageSocketPath(folder, ownPid, folderKey);
    for (const std::string &path : updateMessageSockets(folder, folderKey, false)) {
        if (path != own)
            ::unlink(path.c_str());
    }
}

} // namespace tolvan
