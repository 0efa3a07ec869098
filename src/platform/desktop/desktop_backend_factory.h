#pragma once

#include "platform/desktop/desktop_family.h"
#include "platform/desktop/desktop_wallpaper_backend.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace tolvan {

// The backend for a desktop's own wallpaper setting; DummyBackend for None.
// freshFolder: private folder (trailing '/') for the fresh copies those desktops need.
// notice: tells the user once what is missing to show the wallpaper at all (empty: the
// error output).
std::unique_ptr<DesktopWallpaperBackend> makeDesktopBackend(DesktopFamily family,
                                                            const std::string &freshFolder,
                                                            int timeoutMs = 5000,
                                                            std::function<void(const QString &)> notice = {});

} // namespace tolvan
