#pragma once

#include <memory>
#include <optional>
#include <string>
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
EntryKind entryKind(const std::string &folder, const std::string &name, unsigned char listedType);

// The regular files of one folder, listed once, to answer many findFileIgnoringCase()
// questions about that folder without listing it again for each.
class FolderIndex {
public:
    // Lists `folder` (a missing or unreadable folder gives an empty index).
    explicit FolderIndex(const std::string &folder);

    // What findFileIgnoringCase(folder + "/" + name) would find, as the entry's real name:
    // the exact name when it is a regular file, else the first entry in listing order whose
    // name equals `name` ignoring ASCII case.
    std::optional<std::string> find(const std::string &name) const;

private:
    struct Entry {
        std::string folded; // the name in ASCII lower case
        std::string name;   // the real name
    };
    // The regular files, sorted by folded name; equal folded names keep their listing order.
    std::vector<Entry> entries_;
};

// The index of `folder`, shared by every pass and thread of the program. A folder is listed
// again when its change time, device or inode differ from those of the last listing. A
// listing made within two seconds of the folder's last change is not kept: a change in the
// same clock tick could not be told apart from it afterwards.
std::shared_ptr<const FolderIndex> sharedFolderIndex(const std::string &folder);

// Finds `folder/name` ignoring case, listing each folder only once however often it is asked.
class FolderIndexCache {
public:
    bool exists(const std::string &folder, const std::string &name);
    // findFileIgnoringCase(path): the exact path when it is a regular file, else the real
    // path of the entry the folder's index holds; the folder is listed only when needed.
    std::optional<std::string> find(const std::string &path);

private:
    const FolderIndex &indexOf(const std::string &folder);

    std::unordered_map<std::string, std::shared_ptr<const FolderIndex>> indexes_;
};

} // namespace tolvan
