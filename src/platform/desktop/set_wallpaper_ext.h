#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"
#include "platform/desktop/once_notice.h"
#include "platform/desktop/wallpaper_values.h"

#include <QString>

#include <functional>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolvan {

// The pixels of the wallpaper file, blue-green-red, rows top-down, no padding, and the
// monitors they were composed for (taken on the application's thread).
struct WallpaperPixels {
    const std::uint8_t *bgr = nullptr;
    int width = 0;
    int height = 0;
    std::vector<MonitorOutput> monitors;
};

// What the last SetWallpaperExt call handed to the desktop.
struct AppliedWallpaper {
    WallpaperValues values;
    std::string bitmapPath;         // the file the desktop was told to show
    bool rootWindowApplied = false; // the X11 root window shows it
    bool desktopApplied = false;    // the desktop environment's own setting names it
};

// Makes the desktop show the program's "Tolvan.bmp": where a desktop environment draws its own
// background, through that desktop's setting; else, on X11, as the root-window background
// (also when that desktop refused the picture).
class WallpaperSetter {
public:
    // programFolder: the program folder with a trailing '/'. The X display is the one the
    // application uses (or $DISPLAY without a GUI application), the desktop is read from
    // XDG_CURRENT_DESKTOP; fresh copies for the desktop go to the folder's "wallpaper/".
    // notice: tells the user once what is missing to show the wallpaper at all (a message for the
    // window to put in the user's language).
    explicit WallpaperSetter(std::string programFolder, OnceNotice::Notice notice = {});

    // Uses the given backends; a null backend is skipped.
    WallpaperSetter(std::string programFolder, std::unique_ptr<DesktopWallpaperBackend> rootWindow,
                    std::unique_ptr<DesktopWallpaperBackend> desktop);

    // Records the five wallpaper values for the file name, placement code and origin, then
    // shows "Tolvan.bmp" of the program folder, whatever file name was passed. Failures of the
    // desktop tools are not reported; they are bounded by timeouts.
    // `pixels`, when given, are the content of "Tolvan.bmp" as just written.
    void SetWallpaperExt(const std::string &fileName, int placementCode, int originX, int originY,
                         const WallpaperPixels &pixels = {});

    // The same for pixels whose file is still to be written: `writeFile` writes "Tolvan.bmp"
    // while the root window's copy of the pixels goes to the X server on a second thread. The
    // desktop shows the new picture only after both are done; when `writeFile` throws, it
    // shows nothing and the exception passes on.
    void SetWallpaperExt(const std::string &fileName, int placementCode, int originX, int originY,
                         const WallpaperPixels &pixels, const std::function<void()> &writeFile);

    // A wallpaper of `width` x `height` for these monitors follows soon: the backends ready what
    // needs no pixels while the picture is made. dropReady(): it will not come.
    void getReady(int width, int height, const std::vector<MonitorOutput> &monitors);
    void dropReady();

    const std::optional<AppliedWallpaper> &lastApplied() const { return lastApplied_; }
    std::string wallpaperFile() const { return programFolder_ + "Tolvan.bmp"; }
    const DesktopWallpaperBackend *rootWindowBackend() const { return rootWindow_.get(); }
    const DesktopWallpaperBackend *desktopBackend() const { return desktop_.get(); }
    // The root window shows the wallpaper: on X11, unless the desktop draws its own background.
    bool usesRootWindow() const;

    // The X display to draw the root window on: the GUI application's when it runs on X11,
    // $DISPLAY without a GUI application, nothing otherwise.
    static std::optional<std::string> x11DisplayName();

private:
    AppliedWallpaper newWallpaper(const std::string &fileName, int placementCode, int originX, int originY) const;
    static bool show(DesktopWallpaperBackend &backend, const AppliedWallpaper &applied, const WallpaperPixels &pixels);
    // Hands the wallpaper to the desktop environment's backend, then records it as the last.
    void showOnDesktop(AppliedWallpaper &applied, const WallpaperPixels &pixels);

    std::string programFolder_;
    std::unique_ptr<DesktopWallpaperBackend> rootWindow_;
    std::unique_ptr<DesktopWallpaperBackend> desktop_;
    std::optional<AppliedWallpaper> lastApplied_;
};

} // namespace tolvan
