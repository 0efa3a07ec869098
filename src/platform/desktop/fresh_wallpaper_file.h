#pragma once

#include <optional>
#include <string>

namespace tolvan {

// Desktops that remember the wallpaper by file name reload it only when the name changes.
// This gives the wallpaper fresh names "Tolvan-<n>.bmp" in a private folder, n one above the
// highest already there, and removes all but the newest few: the one the desktop was told last,
// and the one before it, which it may still be reading.
class FreshWallpaperFile {
public:
    // folder: the private folder, with a trailing '/'; created when needed.
    explicit FreshWallpaperFile(std::string folder, int keep = 2);

    // Gives the source file the next fresh name and returns that path; nothing when that
    // fails. The name is a hard link where the file system allows it, else a copy; it appears
    // only once complete. The source must be replaced by a rename, never rewritten in place.
    // The older names stay until removeOlder().
    std::optional<std::string> publish(const std::string &sourcePath);

    // Removes all but the newest few. Called once the desktop was told the newest: freeing a
    // large file that has no other name takes a while, and the desktop need not wait for it.
    void removeOlder();

    // Removes every fresh file: the desktop now shows a picture of another kind.
    void removeAll();

    const std::string &folder() const { return folder_; }

private:
    std::string folder_;
    int keep_;
};

} // namespace tolvan
