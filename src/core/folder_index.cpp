#include "core/folder_index.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <mutex>

#include <dirent.h>
#include <sys/stat.h>

namespace tolvan {

namespace {

std::string foldedCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

} // namespace

EntryKind entryKind(const std::string &folder, const std::string &name, unsigned char listedType)
{
    if (listedType == DT_REG)
        return EntryKind::File;
    if (listedType != DT_LNK && listedType != DT_UNKNOWN)
        return EntryKind::NoFile;
    struct stat info {};
    if (::stat((folder + "/" + name).c_str(), &info) != 0)
        return errno == ELOOP ? EntryKind::NoFile : EntryKind::Unreachable;
    return S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::NoFile;
}

FolderIndex::FolderIndex(const std::string &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (entryKind(folder, entry->d_name, entry->d_type) == EntryKind::File)
            entries_.push_back({foldedCase(entry->d_name), entry->d_name});
    }
    ::closedir(dir);
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry &a, const Entry &b) { return a.folded < b.folded; });
}

std::optional<std::string> FolderIndex::find(const std::string &name) const
{
    if (name.empty() || name.find('/') != std::string::npos)
        return std::nullopt;
    const std::string folded = foldedCase(name);
    const auto first = std::lower_bound(entries_.begin(), entries_.end(), folded,
                                        [](const Entry &entry, const std::string &key) { return entry.folded < key; });
    auto last = first;
    while (last != entries_.end() && last->folded == folded) {
        if (last->name == name)
            return name;
        ++last;
    }
    if (first == last)
        return std::nullopt;
    return first->name;
}

namespace {

struct SharedListing {
    std::shared_ptr<const FolderIndex> index;
    struct timespec changed {};
    dev_t device = 0;
    ino_t inode = 0;
};

bool sameTime(const struct timespec &a, const struct timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

std::shared_ptr<const FolderIndex> sharedFolderIndex(const std::string &folder)
{
    static std::mutex guard;
    static std::unordered_map<std::string, SharedListing> listings;

    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::make_shared<const FolderIndex>(folder);
    const std::lock_guard lock(guard);
    const auto known = listings.find(folder);
    if (known != listings.end() && sameTime(known->second.changed, info.st_mtim)
        && known->second.device == info.st_dev && known->second.inode == info.st_ino)
        return known->second.index;

    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    auto index = std::make_shared<const FolderIndex>(folder);
    if (info.st_mtim.tv_sec + 2 < now.tv_sec)
        listings[folder] = SharedListing{index, info.st_mtim, info.st_dev, info.st_ino};
    else if (known != listings.end())
        listings.erase(known);
    return index;
}

const FolderIndex &FolderIndexCache::indexOf(const std::string &folder)
{
    auto index = indexes_.find(folder);
    if (index == indexes_.end())
        index = indexes_.emplace(folder, sharedFolderIndex(folder)).first;
    return *index->second;
}

bool FolderIndexCache::exists(const std::string &folder, const std::string &name)
{
    return indexOf(folder).find(name).has_value();
}

std::optional<std::string> FolderIndexCache::find(const std::string &path)
{
    if (path.empty())
        return std::nullopt;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return path;
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const auto name = indexOf(folder.empty() ? std::string(".") : folder).find(path.substr(folder.size()));
    if (!name)
        return std::nullopt;
    return folder + *name;
}

} // namespace tolvan
