/*
 * Builds a case-blind lookup table of one folder's regular file names and shares it between
 * callers. FolderIndex lists the folder once into a packed string of length-prefixed names and an
 * open-addressing table keyed by a hash of the ASCII-folded name. A lookup walks the probe chain
 * and prefers the exact spelling over the first case-folded match. sharedFolderIndex keeps one
 * index per path behind a mutex while the folder's modification time, device and inode stay the
 * same. FolderIndexCache puts a per-object map on top, so repeated questions skip even that stat
 * and lock.
 */
#include "core/folder_index.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <mutex>

#include <dirent.h>
#include <sys/stat.h>

namespace tolvan {

namespace {

char foldedChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// FNV-1a of the name in ASCII lower case.
std::uint64_t foldedHash(std::string_view name)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(foldedChar(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldedChar(a[i]) != foldedChar(b[i]))
            return false;
    }
    return true;
}

} // namespace

EntryKind entryKind(const std::string &folder, std::string_view name, unsigned char listedType)
{
    // The listed type settles most entries; only links and entries of unknown type cost a stat,
    // which follows links.
    if (listedType == DT_REG)
        return EntryKind::File;
    if (listedType != DT_LNK && listedType != DT_UNKNOWN)
        return EntryKind::NoFile;
    struct stat info {};
    if (::stat((folder + "/").append(name).c_str(), &info) != 0)
        return errno == ELOOP ? EntryKind::NoFile : EntryKind::Unreachable;
    return S_ISREG(info.st_mode) ? EntryKind::File : EntryKind::NoFile;
}

// The first byte of names_ is filler, so offset 0 can serve as kNone and the first name starts at
// 1.
FolderIndex::FolderIndex(const std::string &folder) : names_(1, '\0')
{
    std::vector<std::uint64_t> hashes;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            const std::string_view name(entry->d_name);
            // Offsets are 32 bits: a folder holds far less than 4 GB of names.
            if (name.size() > 255 || names_.size() + 256 > UINT32_MAX
                || entryKind(folder, name, entry->d_type) != EntryKind::File)
                continue;
            hashes.push_back(foldedHash(name));
            names_.push_back(static_cast<char>(name.size()));
            names_.append(name);
        }
        ::closedir(dir);
    }

    // At most half the slots are taken, so every probe ends at an empty one.
    while ((std::size_t{1} << slotBits_) < 2 * hashes.size() + 2)
        ++slotBits_;
    // The loop above picks the smallest power of two of at least 2n+2: 3 names give 8 slots and an
    // empty folder 2. The mask can then wrap probes, and an empty slot always exists.
    slots_.resize(std::size_t{1} << slotBits_);
    const std::size_t mask = slots_.size() - 1;
    // at walks names_ in the order the hashes were pushed, so each hash meets its own name.
    std::uint32_t at = 1;
    for (const std::uint64_t hash : hashes) {
        std::size_t slot = firstSlot(hash);
        while (slots_[slot].name != kNone)
            slot = (slot + 1) & mask;
        slots_[slot] = {static_cast<std::uint32_t>(hash >> 32), at};
        // This skips the length byte and the name: a 5-byte name at 1 moves at to 7.
        at += 1 + static_cast<unsigned char>(names_[at]);
    }
}

std::size_t FolderIndex::firstSlot(std::uint64_t hash) const
{
    // The high bits of the mixed hash spread names that differ only in their last characters.
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> (64 - slotBits_));
}

std::string_view FolderIndex::nameAt(std::uint32_t at) const
{
    // The length byte is read as unsigned so lengths from 128 to 255 come out right.
    return {names_.data() + at + 1, static_cast<unsigned char>(names_[at])};
}

std::uint32_t FolderIndex::match(std::string_view name) const
{
    // An empty name or one with a slash can never match, so a lookup never reaches into a
    // subfolder.
    if (name.empty() || name.find('/') != std::string_view::npos)
        return kNone;
    const std::uint64_t hash = foldedHash(name);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    std::uint32_t first = kNone;
    // The chain ends at the first empty slot. The 32-bit tag spares most string compares, and an
    // exact spelling wins even after a case-folded match earlier in the chain.
    for (std::size_t slot = firstSlot(hash); slots_[slot].name != kNone; slot = (slot + 1) & mask) {
        if (slots_[slot].tag != tag)
            continue;
        const std::string_view real = nameAt(slots_[slot].name);
        if (real == name)
            return slots_[slot].name;
        if (first == kNone && equalIgnoringCase(real, name))
            first = slots_[slot].name;
    }
    return first;
}

void FolderIndex::prefetch(std::string_view name, bool nameInSlot) const
{
    if (slots_.size() < kCachedSlots)
        return; // a small index stays in the cache anyway
    const Slot &slot = slots_[firstSlot(foldedHash(name))];
    // Only the chain's first slot is fetched. The second step reads that slot, expecting the first
    // step to have brought it in, and fetches the name it points to.
    if (!nameInSlot)
        __builtin_prefetch(&slot);
    else if (slot.name != kNone)
        __builtin_prefetch(names_.data() + slot.name);
}

std::optional<std::string> FolderIndex::find(std::string_view name) const
{
    const std::uint32_t at = match(name);
    if (at == kNone)
        return std::nullopt;
    return std::string(nameAt(at));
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
    // A path that is no folder gets a fresh index that is not kept, so nothing is cached for it.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::make_shared<const FolderIndex>(folder);
    const std::lock_guard lock(guard);
    const auto known = listings.find(folder);
    // Reuse needs the same modification time to the nanosecond, device and inode, so a folder
    // replaced at the same path is listed again.
    if (known != listings.end() && sameTime(known->second.changed, info.st_mtim)
        && known->second.device == info.st_dev && known->second.inode == info.st_ino)
        return known->second.index;

    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    auto index = std::make_shared<const FolderIndex>(folder);
    // Kept only when the folder changed more than two seconds ago: a change at 100 s seen at 102 s
    // is not kept, and an older entry is dropped, so the next call lists again.
    if (info.st_mtim.tv_sec + 2 < now.tv_sec)
        listings[folder] = SharedListing{index, info.st_mtim, info.st_dev, info.st_ino};
    else if (known != listings.end())
        listings.erase(known);
    return index;
}

const FolderIndex &FolderIndexCache::index(const std::string &folder)
{
    // Once asked, a folder is never listed again by this cache, and the shared_ptr keeps the
    // returned reference valid while the cache lives.
    auto known = indexes_.find(folder);
    if (known == indexes_.end())
        known = indexes_.emplace(folder, sharedFolderIndex(folder)).first;
    return *known->second;
}

std::optional<std::string> FolderIndexCache::find(const std::string &path)
{
    if (path.empty())
        return std::nullopt;
    struct stat info {};
    // An exact regular file is answered by stat alone, without listing the folder.
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return path;
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // "photos/A.JPG" is looked up as "A.JPG" in the index of "photos/", and on a match the folder
    // is put back before the real name.
    const auto name = index(folder.empty() ? std::string(".") : folder).find(path.substr(folder.size()));
    if (!name)
        return std::nullopt;
    return folder + *name;
}

} // namespace tolvan
