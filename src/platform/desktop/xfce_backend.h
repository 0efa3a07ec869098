#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"
#include "platform/desktop/fresh_wallpaper_file.h"
#include "platform/desktop/monitor_part_files.h"
#include "platform/desktop/once_notice.h"
#include "platform/desktop/xfconf_channel.h"

#include <QImage>
#include <QStringList>
#include <QVariant>

#include <string>
#include <vector>

namespace tolvan {

// A monitor's own picture, under the monitor's name (its connector, as xfdesktop names it).
struct MonitorPicture {
    QString monitor;
    std::string path;
};

// A property of the xfce4-desktop channel and the value it is set to.
struct XfconfSetting {
    QString property;
    QVariant value;

    bool operator==(const XfconfSetting &other) const = default;
};

// Sets the XFCE desktop background through xfconfd (channel xfce4-desktop, properties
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
    void dropReady() override { channel_.dropListing(); }
    bool drawsOwnBackground() const override { return true; }
    std::string name() const override { return "xfce"; }

    // The settings that show each monitor its picture, in order, on every workspace named in
    // `listed` (the channel's properties with their values), on workspace 0 when it names none,
    // or only on the single workspace when single-workspace-mode is on. Properties a monitor
    // lacks are created.
    static std::vector<XfconfSetting> settings(const QVariantMap &listed, const std::vector<MonitorPicture> &pictures,
                                               const WallpaperValues &values);
    // Without the monitors: the settings that show picturePath on every backdrop named in
    // `listed`; when it names none, the first monitor's.
    static std::vector<XfconfSetting> settings(const QVariantMap &listed, const std::string &picturePath,
                                               const WallpaperValues &values);

private:
    bool show(const std::string &bitmapPath, const WallpaperValues &values, QImage canvas);
    std::optional<std::vector<MonitorPicture>> monitorPictures(const std::string &bitmapPath, QImage canvas);
    // Tells the user once why xfconfd did not take the change.
    void tellProblem();

    FreshWallpaperFile fresh_;
    MonitorPartFiles partFiles_;
    XfconfChannel channel_; // its listing is started by getReady()
    OnceNotice notice_;
    std::vector<MonitorOutput> monitors_;
};

} // namespace tolvan
