#pragma once

#include <optional>
#include <string>

namespace tolvan {

// Desktops that remember the wallpaper by file name reload it only when the name changes.
// This keeps copies of the wallpaper under fresh names "Tolvan-<n>.bmp" in a private folder,
// n one above the highest already there, and removes all but the newest few.
class FreshWallpaperFile {
public:
    // folder: the private folder, with a trailing '/'; created when needed.
    explicit FreshWallpaperFile(std::string folder, int keep = 2);

    // Copies the source file to the next fresh name and returns that path; nothing when the
    // copy fails. The copy appears under its name only once complete.
    std::optional<std::string> publish(const std::string &sourcePath);

    const std::string &folder() const { return folder_; }

private:
    std::string folder_;
    int keep_;
};

} // namespace tolvan
