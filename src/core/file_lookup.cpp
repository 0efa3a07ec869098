/*
 * Finds a regular file by path, falling back to a case-blind scan of its folder when the exact
 * path is not a regular file. Each call lists the folder again.
 */
#include "core/file_lookup.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace tolvan {

namespace {

bool isRegularFile(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::optional<std::string> findFileIgnoringCase(const std::string &path)
{
    if (path.empty())
        return std::nullopt;
    if (isRegularFile(path))
        return path;

    const auto slash = path.find_last_of('/');
    // A bare name is looked up in "." and is returned bare. Otherwise the folder keeps its
    // trailing slash so the found name can be added directly.
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return std::nullopt;

    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    while (const dirent *entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) != 0)
            continue;
        std::string candidate = (slash == std::string::npos ? std::string() : folder) + entry->d_name;
        // A matching entry that is a folder or another non-file is passed over, and the scan goes
        // on.
        if (isRegularFile(candidate)) {
            found = std::move(candidate);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool fileExistsIgnoringCase(const std::string &path)
{
    return findFileIgnoringCase(path).has_value();
}

} // namespace tolvan
