#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"
#include "platform/desktop/once_notice.h"
#include "platform/desktop/tool_runner.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace tolvan {

// Shows the wallpaper on wlroots compositors (sway, Hyprland, river...), which draw no
// background of their own, with their standard background program `swaybg`: one detached
// swaybg per output, each given that output's part of the canvas. The outputs lie side by side
// in the order the wallpaper was composed for them (setMonitors); a canvas smaller than that
// row repeats, as a tiled Windows wallpaper does. The swaybg programs of the previous change,
// or of an earlier run (they show a part from the same folder), are ended only once the new
// ones had time to show, and only if every new one still runs. swaybg tells nobody when it has
// drawn, and sway lists no background surfaces, so the time is a fixed delay.
class SwaybgBackend : public DesktopWallpaperBackend {
public:
    using OutputList = std::function<std::vector<MonitorOutput>()>;
    using Notice = OnceNotice::Notice;

    // partsFolder: private folder (trailing '/') for the pictures of the outputs.
    // outputs: the outputs of a change that was not told its monitors.
    // notice: told once, the first time swaybg is missing; standard error by default.
    explicit SwaybgBackend(std::string partsFolder, OutputList outputs = applicationThreadOutputs, Notice notice = {},
                           int handOverMs = 1500);
    ~SwaybgBackend() override = default;

    bool apply(const std::string &bitmapPath, const WallpaperValues &values) override;
    bool apply(const std::string &bitmapPath, const WallpaperValues &values, const std::uint8_t *bgr, int width,
               int height) override;
    void setMonitors(std::vector<MonitorOutput> monitors) override { monitors_ = std::move(monitors); }
    std::string name() const override { return "swaybg"; }

    // The monitors of the GUI application (monitorOutputs()) when called on the application's
    // thread; none on any other thread, where the screens must not be read.
    static std::vector<MonitorOutput> applicationThreadOutputs();
    // The part of the canvas an output shows when it starts offsetX pixels from the left.
    static QImage outputPart(const QImage &canvas, int offsetX, QSize size);
    // The swaybg call that shows a picture on one output.
    static ToolCommand command(const QString &output, const QString &picturePath);
    // What the user is told when swaybg is not installed.
    static Message missingProgramText();

private:
    bool show(const QImage &canvas);

    std::string folder_;
    OutputList outputs_;
    std::vector<MonitorOutput> monitors_;
    Notice notice_;
    int handOverMs_;
    bool noticeGiven_ = false;
    int serial_ = 0;
};

} // namespace tolvan
