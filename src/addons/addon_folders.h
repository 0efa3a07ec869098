#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvan {

// The add-on folders: the subfolders of the program folder's "Addon" folder. A folder
// name comes from "Addon.ini" or from the disk; a name that could reach outside
// "Addon" is never turned into a path.
class AddonFolders {
public:
    // `root`: the "Addon" folder, with a trailing "/".
    explicit AddonFolders(std::string root);

    const std::string &root() const { return root_; }

    // True for a name that can only mean one folder directly inside "Addon": not
    // empty, not "." or "..", without "/", NUL or a line break.
    static bool isPlainName(const std::string &name);

    // The real path (symbolic links resolved, no trailing "/") of add-on folder `name`
    // when the name is plain and the folder exists strictly inside "Addon"; nothing
    // for a missing folder or one whose link points elsewhere.
    std::optional<std::string> realFolder(const std::string &name) const;

    // The add-on folders on disk, in directory-listing order; names and links that
    // leave "Addon" are left out.
    std::vector<std::string> listFolders() const;

private:
    std::string root_;
};

} // namespace tolvan
