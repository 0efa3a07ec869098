/*
 * Picks a per-user folder for message sockets and checks it before use. The folder lies under
 * XDG_RUNTIME_DIR when that is set and not empty, and otherwise under /tmp, named by the uid.
 * Before use it must be a real folder owned by this user, with no group or other permission bits.
 * A socket path is the folder followed by a process id.
 */
#include "platform/update_message_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace tolvan {

std::string updateMessageFolderPath()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        std::string folder = runtime;
        // For example, "/run/user/1000" becomes "/run/user/1000/tolvan/".
        if (folder.back() != '/')
            folder += '/';
        return folder + "tolvan/";
    }
    return "/tmp/tolvan-" + std::to_string(getuid()) + "/";
}

bool prepareUpdateMessageFolder(const std::string &folder, std::string *error)
{
    std::string path = folder;
    // Trailing slashes are dropped so that lstat examines a symbolic link itself instead of
    // following it; "/" stays as it is.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // An entry that already exists (EEXIST) is accepted here and checked below; the checks also
    // catch a mode narrowed or widened by other means.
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

std::string updateMessageSocketPath(const std::string &folder, long long pid)
{
    // For example, "/tmp/tolvan-1000/" and 4242 give "/tmp/tolvan-1000/4242.sock"; the folder must
    // end in "/", as updateMessageFolderPath() returns it.
    return folder + std::to_string(pid) + ".sock";
}

} // namespace tolvan
