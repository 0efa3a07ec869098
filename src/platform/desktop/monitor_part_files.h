#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace tolvan {

// The pictures a desktop is given per monitor (or one laid out like the screen), written as
// bitmaps under fresh names "Tolvan-<kind>-<n>-<i>.bmp" in the private folder of the fresh
// wallpaper files, n one above the highest set already there. Desktops that remember a picture by
// its name reload it only when the name changes. Only the newest two sets are kept: the one the
// desktop was told last, and the one before it, which it may still be reading.
class MonitorPartFiles {
public:
    // folder: the private folder, with a trailing '/'; created when needed.
    // kind: a short word naming what the pictures are ("monitor", "screen").
    MonitorPartFiles(std::string folder, QString kind);

    // Writes the pictures as the next set; their paths in the same order, or nothing when one
    // could not be written (that set is then removed again). A picture appears under its name
    // only once complete.
    std::optional<std::vector<std::string>> write(const std::vector<QImage> &pictures);

    // Removes every set: the desktop now shows a picture of another kind.
    void removeAll() const;

private:
    // The sets in the folder, by number.
    std::vector<int> sets() const;
    void removeSet(int set) const;
    QString path(int set, std::size_t index) const;

    QString folder_;
    QString kind_;
};

} // namespace tolvan
