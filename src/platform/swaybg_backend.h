#pragma once

#include "platform/desktop_wallpaper_backend.h"
#include "platform/tool_runner.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace tolvan {

// A monitor of a Wayland session: the compositor's output name and its size in device pixels.
struct WaylandOutput {
    QString name;
    QSize size;

    bool operator==(const WaylandOutput &other) const = default;
};

// Shows the wallpaper on wlroots compositors (sway, Hyprland, river...), which draw no
// background of their own, with their standard background program `swaybg`: one detached
// swaybg per output, each given that output's part of the canvas. The outputs lie side by side
// in the order of QGuiApplication::screens(), as the composition lays the monitors out; a
// canvas smaller than that row repeats, as a tiled Windows wallpaper does. The swaybg programs
// of the previous change, or of an earlier run (they show a part from the same folder), are
// ended only once the new ones had time to show.
class SwaybgBackend : public DesktopWallpaperBackend {
public:
    using OutputList = std::function<std::vector<WaylandOutput>()>;
    using Notice = std::function<void(const QString &)>;

    // partsFolder: private folder (trailing '/') for the pictures of the outputs.
    // notice: told once, the first time swaybg is missing; standard error by default.
    explicit SwaybgBackend(std::string partsFolder, OutputList outputs = screenOutputs, Notice notice = {},
                           int handOverMs = 1500);
    ~SwaybgBackend() override = default;

    bool apply(const std::string &bitmapPath, const WallpaperValues &values) override;
    bool apply(const std::string &bitmapPath, const WallpaperValues &values, const std::uint8_t *bgr, int width,
               int height) override;
    std::string name() const override { return "swaybg"; }

    // The outputs of the GUI application, in the order of QGuiApplication::screens().
    static std::vector<WaylandOutput> screenOutputs();
    // The part of the canvas an output shows when it starts offsetX pixels from the left.
    static QImage outputPart(const QImage &canvas, int offsetX, QSize size);
    // The swaybg call that shows a picture on one output.
    static ToolCommand command(const QString &output, const QString &picturePath);
    // What the user is told when swaybg is not installed.
    static QString missingProgramText();

private:
    bool show(const QImage &canvas);

    std::string folder_;
    OutputList outputs_;
    Notice notice_;
    int handOverMs_;
    bool noticeGiven_ = false;
    int serial_ = 0;
};

} // namespace tolvan
