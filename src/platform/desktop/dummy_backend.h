#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"

namespace tolvan {

// The backend for systems without a desktop we know how to reach: accepts and does nothing.
class DummyBackend : public DesktopWallpaperBackend {
public:
    bool apply(const std::string &bitmapPath, const WallpaperValues &values) override;
    std::string name() const override { return "none"; }
};

} // namespace tolvan
