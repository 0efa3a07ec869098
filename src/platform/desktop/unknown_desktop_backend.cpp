/*
 * Backend for a desktop with no known wallpaper interface: it succeeds silently off Wayland and
 * otherwise tells the user and fails.
 */
#include "platform/desktop/unknown_desktop_backend.h"

#include "platform/desktop/desktop_problem_text.h"

namespace tolvan {

UnknownDesktopBackend::UnknownDesktopBackend(QString desktop, bool wayland, OnceNotice::Notice notice)
    : desktop_(std::move(desktop))
    , wayland_(wayland)
    , notice_(std::move(notice))
{
}

bool UnknownDesktopBackend::apply(const std::string &bitmapPath, const WallpaperValues &)
{
    if (!wayland_)
        return true;
    // An empty desktop name is shown to the user as "Wayland".
    notice_.tell(unknownDesktopText(desktop_.isEmpty() ? QStringLiteral("Wayland") : desktop_,
                                    QString::fromStdString(bitmapPath)));
    return false;
}

} // namespace tolvan
