#pragma once

#include "platform/desktop/desktop_family.h"
#include "platform/desktop/desktop_wallpaper_backend.h"
#include "platform/desktop/once_notice.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace tolvan {

// The backend for a desktop's own wallpaper setting. For None: DummyBackend on X11, where the
// root window shows the wallpaper; in a Wayland session one that tells the user once that the
// desktop cannot be reached.
// freshFolder: private folder (trailing '/') for the fresh copies those desktops need.
// notice: tells the user, once for each problem, why the desktop does not show the wallpaper
// and what to install or do, as a message for the window to put in the user's language (empty:
// the error output, in Dutch). May be called on the change's thread.
std::unique_ptr<DesktopWallpaperBackend> makeDesktopBackend(DesktopFamily family,
                                                            const std::string &freshFolder,
                                                            int timeoutMs = 5000,
                                                            OnceNotice::Notice notice = {});

} // namespace tolvan
