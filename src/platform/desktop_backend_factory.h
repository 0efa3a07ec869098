#pragma once

#include "platform/desktop_family.h"
#include "platform/desktop_wallpaper_backend.h"

#include <memory>
#include <string>

namespace tolvan {

// The backend for a desktop's own wallpaper setting; DummyBackend for None.
// freshFolder: private folder (trailing '/') for the fresh copies those desktops need.
std::unique_ptr<DesktopWallpaperBackend> makeDesktopBackend(DesktopFamily family,
                                                            const std::string &freshFolder,
                                                            int timeoutMs = 5000);

} // namespace tolvan
