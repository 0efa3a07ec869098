#pragma once

#include <string_view>

namespace tolvan {

// The desktop environments whose own wallpaper setting we know how to change.
enum class DesktopFamily {
    None,
    Gnome,    // GNOME and the desktops built on its settings: Unity, Budgie, Pantheon
    Cinnamon,
    Mate,
    Xfce,
    Kde,
};

// Reads XDG_CURRENT_DESKTOP: a colon-separated list of names, most specific first, compared
// without regard to case. The first name we know decides; none known gives None.
DesktopFamily desktopFamilyFrom(std::string_view xdgCurrentDesktop);

} // namespace tolvan
