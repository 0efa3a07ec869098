#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tolvan {

enum class EntryKind {
    File,        // a regular file, or a link to one
    NoFile,      // a folder, a named pipe, a socket, a device, or a link that loops
    Unreachable, // cannot be examined now: a link to nothing, a folder without search permission
};

// What the entry `name` of `folder` is, from the listing's type (dirent d_type) where it tells,
// else from stat(); the entry is never opened.
EntryKind entryKind(const std::string &folder, std::string_view name, unsigned char listedType);

// The regular files of one folder, listed once, to answer many findFileIgnoringCase()
// questions about that folder without listing it again for each.
class FolderIndex {
public:
    // Lists `folder` (a missing or unreadable folder gives an empty index).
    explicit FolderIndex(const std::string &folder);

    // What findFileIgnoringCase(folder + "/" + name) would find, as the entry's real name:
    // the exact name when it is a regular file, else the first entry in listing order whose
    // name equals `name` ignoring ASCII case.
    std::optional<std::string> find(std::string_view name) const;
    // Whether find(name) finds anything.
    bool contains(std::string_view name) const { return match(name) != kNone; }
    // Starts fetching into the processor's cache what a later question about `name` reads:
    // the first step its slot, the second step (some questions later) the name in that slot.
    // Questions about many names then overlap their waits for memory.
    void prefetch(std::string_view name, bool nameInSlot) const;

private:
    static constexpr std::uint32_t kNone = 0;
    static constexpr std::size_t kCachedSlots = 4096;

    // A taken slot: part of the folded name's hash, and where the name starts in names_.
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t name = kNone; // kNone: the slot is empty
    };

    // Where the name find() answers with starts in names_, or kNone.
    std::uint32_t match(std::string_view name) const;
    std::string_view nameAt(std::uint32_t at) const;
    std::size_t firstSlot(std::uint64_t hash) const;

    // The real names of the regular files in listing order, each after one byte that holds
    // its length (a name has at most 255 bytes); names_[0] is not a name.
    std::string names_;
    // Open addressing with linear probing, filled in listing order, so the names of one
    // folded name are met in listing order.
    std::vector<Slot> slots_;
    int slotBits_ = 0;
};

// The index of `folder`, shared by every pass and thread of the program. A folder is listed
// again when its change time, device or inode differ from those of the last listing. A
// listing made within two seconds of the folder's last change is not kept: a change in the
// same clock tick could not be told apart from it afterwards.
std::shared_ptr<const FolderIndex> sharedFolderIndex(const std::string &folder);

// Finds `folder/name` ignoring case, listing each folder only once however often it is asked.
class FolderIndexCache {
public:
    bool exists(const std::string &folder, std::string_view name) { return index(folder).contains(name); }
    // findFileIgnoringCase(path): the exact path when it is a regular file, else the real
    // path of the entry the folder's index holds; the folder is listed only when needed.
    std::optional<std::string> find(const std::string &path);
    // The index of `folder`, listed at the first question about it.
    const FolderIndex &index(const std::string &folder);

private:
    std::unordered_map<std::string, std::shared_ptr<const FolderIndex>> indexes_;
};

} // namespace tolvan
