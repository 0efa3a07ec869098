#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"
#include "platform/desktop/fresh_wallpaper_file.h"
#include "platform/desktop/monitor_part_files.h"
#include "platform/desktop/once_notice.h"
#include "platform/desktop/tool_runner.h"

#include <QImage>
#include <QStringList>

#include <string>
#include <vector>

namespace tolvan {

// A monitor's own picture, under the monitor's name (its connector, as xfdesktop names it).
struct MonitorPicture {
    QString monitor;
    std::string path;
};

// Sets the XFCE desktop background with `xfconf-query` (channel xfce4-desktop, properties
// .../last-image and .../image-style). xfdesktop draws each monitor on its own, from the
// monitor's top-left corner, so each monitor gets a picture of exactly its own part under its
// own property name, for every workspace (or the one workspace xfdesktop shows on all when
// single-workspace-mode is on). A single monitor's part is the whole wallpaper: a fresh name
// for it is enough.
class XfceBackend : public DesktopWallpaperBackend {
public:
    explicit XfceBackend(std::string freshFolder, int timeoutMs = 5000, OnceNotice::Notice notice = {});

    bool apply(const std::string &bitmapPath, const WallpaperValues &values) override;
    bool apply(const std::string &bitmapPath, const WallpaperValues &values, const std::uint8_t *bgr, int width,
               int height) override;
    void setMonitors(std::vector<MonitorOutput> monitors) override { monitors_ = std::move(monitors); }
    // The channel is listed while the picture is made.
    void getReady(int width, int height) override;
    void dropReady() override { listing_.drop(); }
    bool drawsOwnBackground() const override { return true; }
    std::string name() const override { return "xfce"; }

    // The xfconf-query call that lists the channel's properties with their values.
    static ToolCommand listCommand();

    // The calls that show each monitor its picture, on every workspace named in listOutput (the
    // output of listCommand, one property and its value a line), on workspace 0 when it names
    // none, or only on the single workspace when single-workspace-mode is on. Properties a
    // monitor lacks are created.
    static std::vector<ToolCommand> commands(const QByteArray &listOutput, const std::vector<MonitorPicture> &pictures,
                                             const WallpaperValues &values);
    // Without the monitors: the calls that show picturePath on every backdrop named in
    // listOutput; when it names none, the first monitor's.
    static std::vector<ToolCommand> commands(const QByteArray &listOutput, const std::string &picturePath,
                                             const WallpaperValues &values);

private:
    bool show(const std::string &bitmapPath, const WallpaperValues &values, QImage canvas);
    std::optional<std::vector<MonitorPicture>> monitorPictures(const std::string &bitmapPath, QImage canvas);
    // Runs the call; on failure tells the user why, once.
    std::optional<ToolResult> run(const ToolCommand &command);
    // The result when the command succeeded; otherwise the user is told once, and nothing.
    std::optional<ToolResult> checked(const ToolCommand &command, ToolResult result);

    FreshWallpaperFile fresh_;
    MonitorPartFiles partFiles_;
    int timeoutMs_;
    OnceNotice notice_;
    EarlyTool listing_; // the channel's listing, started by getReady()
    std::vector<MonitorOutput> monitors_;
};

} // namespace tolvan
