#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"
#include "platform/desktop/fresh_wallpaper_file.h"
#include "platform/desktop/tool_runner.h"

#include <QStringList>

#include <string>
#include <vector>

namespace tolvan {

// Sets the XFCE desktop background of every monitor and workspace with `xfconf-query`
// (channel xfce4-desktop, properties .../last-image and .../image-style), pointing them at a
// fresh copy of the bitmap.
class XfceBackend : public DesktopWallpaperBackend {
public:
    explicit XfceBackend(std::string freshFolder, int timeoutMs = 5000);

    bool apply(const std::string &bitmapPath, const WallpaperValues &values) override;
    bool drawsOwnBackground() const override { return true; }
    std::string name() const override { return "xfce"; }

    // The xfconf-query call that lists the channel's properties.
    static ToolCommand listCommand();

    // The calls that show freshPath on every backdrop named in listOutput (the output of
    // listCommand, one property a line); when it names none, the first monitor's.
    static std::vector<ToolCommand> commands(const QByteArray &listOutput, const std::string &freshPath,
                                             const WallpaperValues &values);

private:
    FreshWallpaperFile fresh_;
    int timeoutMs_;
};

} // namespace tolvan
