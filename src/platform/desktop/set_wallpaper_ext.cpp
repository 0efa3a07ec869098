/*
 * Shows a wallpaper on the X11 root window, on the session's desktop, or both. The default
 * constructor picks the root-window backend from the X display and the desktop backend from the
 * session's environment. Each change computes the placement values and bitmap path, then shows the
 * picture on the root window first when no desktop draws its own background, then on the desktop.
 * When a desktop that draws its own background refuses, the root window is the fallback. Monitors
 * are handed to a backend before each show, getReady or prepare.
 */
#include "platform/desktop/set_wallpaper_ext.h"

#include "platform/desktop/desktop_backend_factory.h"
#include "platform/desktop/desktop_family.h"
#include "platform/x11/x11_root_backend.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

#include <cstdlib>
#include <thread>

namespace tolvan {
namespace {

std::unique_ptr<DesktopWallpaperBackend> rootWindowBackendFor(const std::optional<std::string> &display)
{
    // No display name means no root-window backend, so only the desktop backend can show the
    // picture.
    if (!display)
        return nullptr;
    return std::make_unique<X11RootBackend>(*display);
}

std::string environmentText(const char *name)
{
    // Unset and empty variables both give an empty string.
    const char *value = std::getenv(name);
    return value ? value : "";
}

} // namespace

// The family comes from XDG_CURRENT_DESKTOP and whether SWAYSOCK or HYPRLAND_INSTANCE_SIGNATURE is
// non-empty; the desktop backend gets programFolder + "wallpaper/", ending in '/', and a 5000 ms
// timeout.
WallpaperSetter::WallpaperSetter(std::string programFolder, OnceNotice::Notice notice)
    : WallpaperSetter(programFolder, rootWindowBackendFor(x11DisplayName()),
                      makeDesktopBackend(sessionDesktopFamily(environmentText("XDG_CURRENT_DESKTOP"),
                                                              !environmentText("SWAYSOCK").empty()
                                                                  || !environmentText("HYPRLAND_INSTANCE_SIGNATURE").empty()),
                                         programFolder + "wallpaper/", 5000, std::move(notice)))
{
}

WallpaperSetter::WallpaperSetter(std::string programFolder,
                                 std::unique_ptr<DesktopWallpaperBackend> rootWindow,
                                 std::unique_ptr<DesktopWallpaperBackend> desktop)
    : programFolder_(std::move(programFolder))
    , rootWindow_(std::move(rootWindow))
    , desktop_(std::move(desktop))
{
}

AppliedWallpaper WallpaperSetter::newWallpaper(const std::string &fileName, int placementCode, int originX,
                                               int originY) const
{
    AppliedWallpaper applied;
    applied.values = computeWallpaperValues(fileName, placementCode, originX, originY);
    applied.bitmapPath = wallpaperFile();
    return applied;
}

bool WallpaperSetter::show(DesktopWallpaperBackend &backend, const AppliedWallpaper &applied,
                           const WallpaperPixels &pixels)
{
    // The pixel-taking apply is used only when the caller supplied pixels; otherwise the backend
    // works from bitmapPath.
    return pixels.bgr ? backend.apply(applied.bitmapPath, applied.values, pixels.bgr, pixels.width, pixels.height)
                      : backend.apply(applied.bitmapPath, applied.values);
}

bool WallpaperSetter::usesRootWindow() const
{
    // Example: with a root window and a desktop that draws its own background this is false, and
    // the root window is only a fallback; with no desktop backend it is true.
    return rootWindow_ && !(desktop_ && desktop_->drawsOwnBackground());
}

void WallpaperSetter::showOnDesktop(AppliedWallpaper &applied, const WallpaperPixels &pixels)
{
    if (desktop_) {
        desktop_->setMonitors(pixels.monitors);
        applied.desktopApplied = show(*desktop_, applied, pixels);
    }
    // A desktop that draws its own background but refused the picture: the root window is
    // what is left, and shows it where the desktop does not cover it.
    if (!applied.desktopApplied && rootWindow_ && !usesRootWindow()) {
        // !usesRootWindow() keeps the root window from being shown twice in one change when it was
        // already used up front.
        rootWindow_->setMonitors(pixels.monitors);
        applied.rootWindowApplied = show(*rootWindow_, applied, pixels);
    }
    // The outcome is kept whatever succeeded, including when neither backend showed the picture.
    lastApplied_ = std::move(applied);
}

void WallpaperSetter::SetWallpaperExt(const std::string &fileName, int placementCode, int originX,
                                      int originY, const WallpaperPixels &pixels)
{
    AppliedWallpaper applied = newWallpaper(fileName, placementCode, originX, originY);
    if (usesRootWindow()) {
        rootWindow_->setMonitors(pixels.monitors);
        applied.rootWindowApplied = show(*rootWindow_, applied, pixels);
    }
    showOnDesktop(applied, pixels);
}

void WallpaperSetter::SetWallpaperExt(const std::string &fileName, int placementCode, int originX, int originY,
                                      const WallpaperPixels &pixels, const std::function<void()> &writeFile)
{
    // Without pixels the backends read the file, so it is written before anything is shown.
    if (!pixels.bgr) {
        writeFile();
        SetWallpaperExt(fileName, placementCode, originX, originY, pixels);
        return;
    }
    AppliedWallpaper applied = newWallpaper(fileName, placementCode, originX, originY);

    std::unique_ptr<PreparedWallpaper> root;
    std::thread upload;
    if (usesRootWindow()) {
        rootWindow_->setMonitors(pixels.monitors);
        // The lambda captures locals by reference, so the thread is joined on every path before
        // they go out of scope; a std::thread still joinable when destroyed ends the program.
        upload = std::thread([&] {
            try {
                root = rootWindow_->prepare(applied.bitmapPath, applied.values, pixels.bgr, pixels.width,
                                            pixels.height);
            } catch (const std::exception &) {
                root.reset(); // out of memory: the root window keeps its picture
            }
        });
    }
    try {
        // The root window's upload runs while the file is written.
        writeFile();
    } catch (...) {
        if (upload.joinable())
            upload.join();
        throw;
    }
    if (upload.joinable())
        upload.join();

    // root stays null when the root window is not used up front or prepare() threw; the prepared
    // picture goes on screen only after writeFile() returned.
    if (root)
        applied.rootWindowApplied = root->show();
    // The KDE and PCManFM backends publish bitmapPath under fresh names, so the desktop is shown
    // only once the file is complete.
    showOnDesktop(applied, pixels);
}

void WallpaperSetter::getReady(int width, int height, const std::vector<MonitorOutput> &monitors)
{
    if (desktop_) {
        desktop_->setMonitors(monitors);
        desktop_->getReady(width, height);
    }
    // The root window is readied only when it will show the picture up front; as a fallback it
    // goes through the plain apply path.
    if (usesRootWindow()) {
        rootWindow_->setMonitors(monitors);
        rootWindow_->getReady(width, height);
    }
}

void WallpaperSetter::dropReady()
{
    if (desktop_)
        desktop_->dropReady();
    // This reaches the root window even when it is not in use, so one readied earlier is dropped
    // too.
    if (rootWindow_)
        rootWindow_->dropReady();
}

std::optional<std::string> WallpaperSetter::x11DisplayName()
{
    // Within a GUI application, Qt's platform decides: any platform other than xcb gives no X
    // display.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return std::nullopt;
        if (auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>()) {
            if (Display *display = x11->display())
                return std::string(DisplayString(display));
        }
        // Qt's X11 interface gave no display: DISPLAY's value is returned as is, even when empty.
        return environmentText("DISPLAY");
    }
    // Without a GUI application, an unset or empty DISPLAY means no X display.
    const std::string display = environmentText("DISPLAY");
    if (display.empty())
        return std::nullopt;
    return display;
}

} // namespace tolvan
