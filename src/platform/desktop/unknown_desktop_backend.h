#pragma once

#include "platform/desktop/desktop_wallpaper_backend.h"
#include "platform/desktop/once_notice.h"

#include <QString>

namespace tolvan {

// The backend for a desktop we know no way to reach. On plain X11 the root window shows the
// wallpaper and nothing more is needed; in a Wayland session nothing would show it, and the user
// is told so once, with the file to choose in the desktop's own settings.
class UnknownDesktopBackend : public DesktopWallpaperBackend {
public:
    // desktop: the session's desktop name (XDG_CURRENT_DESKTOP), empty when it names none.
    // wayland: whether the session is a Wayland one, where no root window is seen.
    UnknownDesktopBackend(QString desktop, bool wayland, OnceNotice::Notice notice = {});

    bool apply(const std::string &bitmapPath, const WallpaperValues &values) override;
    std::string name() const override { return "none"; }

private:
    QString desktop_;
    bool wayland_;
    OnceNotice notice_;
};

} // namespace tolvan
