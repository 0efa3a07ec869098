/*
 * Supplies the default prepare(), which does no work ahead of time: it wraps its arguments in a
 * deferred wallpaper whose show() calls the backend's pixel-taking apply().
 */
#include "platform/desktop/desktop_wallpaper_backend.h"

namespace tolvan {
namespace {

class DeferredWallpaper : public PreparedWallpaper {
public:
    DeferredWallpaper(DesktopWallpaperBackend &backend, const std::string &bitmapPath, const WallpaperValues &values,
                      const std::uint8_t *bgr, int width, int height)
        : backend_(backend), bitmapPath_(bitmapPath), values_(values), bgr_(bgr), width_(width), height_(height)
    {
    }
    bool show() override { return backend_.apply(bitmapPath_, values_, bgr_, width_, height_); }

private:
    // Everything is held by reference or raw pointer, nothing copied, so the backend, path, values
    // and pixels must all outlive this object.
    DesktopWallpaperBackend &backend_;
    const std::string &bitmapPath_;
    const WallpaperValues &values_;
    const std::uint8_t *bgr_;
    int width_;
    int height_;
};

} // namespace

std::unique_ptr<PreparedWallpaper> DesktopWallpaperBackend::prepare(const std::string &bitmapPath,
                                                                    const WallpaperValues &values,
                                                                    const std::uint8_t *bgr, int width, int height)
{
    return std::make_unique<DeferredWallpaper>(*this, bitmapPath, values, bgr, width, height);
}

} // namespace tolvan
