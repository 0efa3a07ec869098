#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"
#include "platform/desktop/once_notice.h"
#include "platform/desktop/screen_picture_file.h"
#include "platform/desktop/tool_runner.h"

#include <QImage>

#include <string>
#include <vector>

namespace tolvan {

// The desktops whose background the PCManFM file manager draws.
enum class PcmanfmFlavour {
    Lxqt, // pcmanfm-qt
    Lxde, // pcmanfm
};

// Sets the LXQt or LXDE wallpaper through the running desktop file manager
// (`pcmanfm-qt --set-wallpaper` / `pcmanfm --set-wallpaper`). The picture is one for all
// monitors, laid out like the real screen, and drawn 1:1: tiled from the screen's top-left
// corner (LXQt), or spread once over all screens (LXDE's "screen" mode).
class PcmanfmBackend : public DesktopWallpaperBackend {
public:
    PcmanfmBackend(PcmanfmFlavour flavour, std::string freshFolder, int timeoutMs = 5000,
                   OnceNotice::Notice notice = {});

    bool apply(const std::string &bitmapPath, const WallpaperValues &values) override;
    bool apply(const std::string &bitmapPath, const WallpaperValues &values, const std::uint8_t *bgr, int width,
               int height) override;
    void setMonitors(std::vector<MonitorOutput> monitors) override { screenPicture_.setMonitors(std::move(monitors)); }
    bool drawsOwnBackground() const override { return true; }
    std::string name() const override { return flavour_ == PcmanfmFlavour::Lxqt ? "lxqt" : "lxde"; }

    // The call that shows the picture at picturePath on `monitorCount` monitors.
    static ToolCommand command(PcmanfmFlavour flavour, const std::string &picturePath, std::size_t monitorCount);

private:
    bool show(const std::string &bitmapPath, QImage canvas);

    PcmanfmFlavour flavour_;
    ScreenPictureFile screenPicture_;
    int timeoutMs_;
    OnceNotice notice_;
};

} // namespace tolvan
