#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"
#include "platform/desktop/fresh_wallpaper_file.h"
#include "platform/desktop/tool_runner.h"

#include <string>
#include <vector>

namespace tolvan {

// The desktops that keep their background in GSettings.
enum class GnomeFlavour {
    Gnome,    // GNOME, Unity, Budgie, Pantheon: org.gnome.desktop.background
    Cinnamon, // org.cinnamon.desktop.background
    Mate,     // org.mate.background
};

// Sets the GSettings background keys of a GNOME-family desktop with `gsettings`, pointing them
// at a fresh copy of the bitmap so the desktop reloads it.
class GnomeFamilyBackend : public DesktopWallpaperBackend {
public:
    // freshFolder: private folder for the fresh copies, with a trailing '/'.
    GnomeFamilyBackend(GnomeFlavour flavour, std::string freshFolder, int timeoutMs = 5000);

    bool apply(const std::string &bitmapPath, const WallpaperValues &values) override;
    bool drawsOwnBackground() const override { return true; }
    std::string name() const override;

    GnomeFlavour flavour() const { return flavour_; }

    // The gsettings calls that show the file at freshPath, in running order.
    static std::vector<ToolCommand> commands(GnomeFlavour flavour, const std::string &freshPath,
                                             const WallpaperValues &values);

private:
    GnomeFlavour flavour_;
    FreshWallpaperFile fresh_;
    int timeoutMs_;
};

} // namespace tolvan
