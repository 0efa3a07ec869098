/*
 * Turns add-on names into real folder paths, refusing names and symbolic links that lead out of
 * the Addon root: realFolder resolves both the root and the candidate with realpath and keeps only
 * a directory under the root's path plus "/", and listFolders runs each directory entry through
 * that check.
 */
#include "addons/addon_folders.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

namespace tolvan {

namespace {

std::optional<std::string> realPath(const std::string &path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return std::nullopt;
    return std::string(resolved);
}

bool isDirectory(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

AddonFolders::AddonFolders(std::string root) : root_(std::move(root)) {}

bool AddonFolders::isPlainName(const std::string &name)
{
    // The length 4 is needed so the NUL counts as a searched character; a plain C string would end
    // before it.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\r\n\0", 4)) == std::string::npos;
}

std::optional<std::string> AddonFolders::realFolder(const std::string &name) const
{
    if (!isPlainName(name))
        return std::nullopt;
    // Resolved on each call, so a root that is itself a link compares by its target.
    const auto root = realPath(root_);
    const auto folder = realPath(root_ + name);
    if (!root || !folder || !isDirectory(*folder))
        return std::nullopt;
    // The added "/" keeps "/x/Addon2" from matching root "/x/Addon"; "/" already ends in one.
    const std::string prefix = *root == "/" ? *root : *root + "/";
    // A path no longer than the prefix is the root itself, which is refused.
    if (folder->size() <= prefix.size() || folder->compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return folder;
}

std::vector<std::string> AddonFolders::listFolders() const
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(root_.c_str());
    // An unreadable root gives an empty list.
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // "." and ".." fail isPlainName and are skipped.
        if (realFolder(name))
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

} // namespace tolvan
