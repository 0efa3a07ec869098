#include "platform/ipc/update_message_folder.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <limits.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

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

bool prepareUpdateMessageFolder(const std::string &folder, std::string *error)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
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
    if ((info.st_mode & 077) != 0) {
        *error = path + " is open to other users";
        return false;
    }
    return true;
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
    if (canonical.back() != '/')
        canonical += '/';
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : canonical) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void removeLeftOverSockets(const std::string &folder, const std::string &folderKey, long long ownPid)
{
    if (folderKey.empty())
        return;
    const std::string own = std::to_string(ownPid) + "-" + folderKey + ".sock";
    const std::string ending = "-" + folderKey + ".sock";
    DIR *directory = ::opendir(folder.c_str());
    if (!directory)
        return;
    while (const dirent *entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name == own || name.size() <= ending.size() || !name.ends_with(ending))
            continue;
        const std::string pid = name.substr(0, name.size() - ending.size());
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        struct stat info {};
        const std::string path = folder + name;
        if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            ::unlink(path.c_str());
    }
    ::closedir(directory);
}

} // namespace tolvan
