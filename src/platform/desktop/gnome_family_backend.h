#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"
#include "platform/desktop/once_notice.h"
#include "platform/desktop/screen_picture_file.h"
#include "platform/desktop/gsettings_keys.h"

#include <QImage>

#include <string>
#include <utility>
#include <vector>

namespace tolvan {

// The desktops that keep their background in GSettings.
enum class GnomeFlavour {
    Gnome,    // GNOME, Unity, Budgie, Pantheon: org.gnome.desktop.background
    Cinnamon, // org.cinnamon.desktop.background
    Mate,     // org.mate.background
};

// Sets the GSettings background keys of a GNOME-family desktop, in process. These desktops
// show one picture for all monitors; with more than one monitor it is laid out like the real
// screen and spanned over it, so each monitor shows its own part pixel for pixel. When the
// wallpaper already is laid out like the screen, a fresh name for it is enough; otherwise the
// laid-out picture is written beside it. Either has a name of its own at every change, so the
// desktop reloads it.
class GnomeFamilyBackend : public DesktopWallpaperBackend {
public:
    // freshFolder: private folder for the fresh files, with a trailing '/'.
    // notice: told once what keeps the desktop from showing the wallpaper.
    GnomeFamilyBackend(GnomeFlavour flavour, std::string freshFolder, int timeoutMs = 5000,
                       OnceNotice::Notice notice = {});

    bool apply(const std::string &bitmapPath, const WallpaperValues &values) override;
    bool apply(const std::string &bitmapPath, const WallpaperValues &values, const std::uint8_t *bgr, int width,
               int height) override;
    void setMonitors(std::vector<MonitorOutput> monitors) override { screenPicture_.setMonitors(std::move(monitors)); }
    bool drawsOwnBackground() const override { return true; }
    std::string name() const override;

    GnomeFlavour flavour() const { return flavour_; }
    // The desktop's name as the user knows it.
    QString desktopName() const;

    // A key of the desktop's background schema and its (string) value.
    using Setting = std::pair<std::string, std::string>;
    // The keys that show the file at picturePath on `monitorCount` monitors. Keys the installed
    // schema lacks (picture-uri-dark before GNOME 42) are left out when written.
    static std::vector<Setting> settings(GnomeFlavour flavour, const std::string &picturePath,
                                         const WallpaperValues &values, std::size_t monitorCount = 1);

private:
    // canvas: the wallpaper's pixels, or null to read them from the file when needed.
    bool show(const std::string &bitmapPath, const WallpaperValues &values, QImage canvas);
    // What the user is told when the store did not take the change.
    Message problemText(const GSettingsWrite &write) const;

    GnomeFlavour flavour_;
    ScreenPictureFile screenPicture_;
    GSettingsKeys settings_;
    int timeoutMs_;
    OnceNotice notice_;
};

} // namespace tolvan
