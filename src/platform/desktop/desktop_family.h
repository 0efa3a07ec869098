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
    Lxqt,     // pcmanfm-qt draws the background
    Lxde,     // pcmanfm draws the background
    Wlroots,  // sway, Hyprland, river, Wayfire, labwc: no background of their own, swaybg draws it
};

// Reads XDG_CURRENT_DESKTOP: a colon-separated list of names, most specific first, compared
// without regard to case. The first name we know decides; none known gives None.
DesktopFamily desktopFamilyFrom(std::string_view xdgCurrentDesktop);

// The session's desktop: XDG_CURRENT_DESKTOP first; a session that names none we know but
// runs sway or Hyprland (their control sockets SWAYSOCK, HYPRLAND_INSTANCE_SIGNATURE are set)
// is a wlroots one.
DesktopFamily sessionDesktopFamily(std::string_view xdgCurrentDesktop, bool wlrootsCompositorSocket);

} // namespace tolvan
