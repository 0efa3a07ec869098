/*
 * Maps an XDG_CURRENT_DESKTOP value to a desktop family by splitting it at colons, lowering each
 * name and looking it up in a fixed table; the session variant then adds the wlroots fallback for
 * sessions whose names are all unknown.
 */
#include "platform/desktop/desktop_family.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace tolvan {
namespace {

// Entries are lower case because each name is lowered before the exact comparison; a name matches
// only whole, so "gnome-xorg" finds nothing.
constexpr std::array<std::pair<std::string_view, DesktopFamily>, 22> kNames{{
    {"gnome", DesktopFamily::Gnome},
    {"gnome-classic", DesktopFamily::Gnome},
    {"gnome-flashback", DesktopFamily::Gnome},
    {"unity", DesktopFamily::Gnome},
    {"ubuntu", DesktopFamily::Gnome},
    {"budgie", DesktopFamily::Gnome},
    {"budgie-desktop", DesktopFamily::Gnome},
    {"pantheon", DesktopFamily::Gnome},
    {"x-cinnamon", DesktopFamily::Cinnamon},
    {"cinnamon", DesktopFamily::Cinnamon},
    {"mate", DesktopFamily::Mate},
    {"xfce", DesktopFamily::Xfce},
    {"kde", DesktopFamily::Kde},
    {"plasma", DesktopFamily::Kde},
    {"lxqt", DesktopFamily::Lxqt},
    {"lxde", DesktopFamily::Lxde},
    {"sway", DesktopFamily::Wlroots},
    {"hyprland", DesktopFamily::Wlroots},
    {"river", DesktopFamily::Wlroots},
    {"wayfire", DesktopFamily::Wlroots},
    {"labwc", DesktopFamily::Wlroots},
    {"wlroots", DesktopFamily::Wlroots},
}};

std::string lowered(std::string_view text)
{
    std::string out(text);
    // Going through unsigned char keeps bytes above 127 non-negative, as std::tolower requires.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

DesktopFamily desktopFamilyFrom(std::string_view xdgCurrentDesktop)
{
    std::size_t start = 0;
    // Using <= lets an empty value or a trailing colon yield one empty name, which matches
    // nothing; "ubuntu:GNOME" returns Gnome at its first name.
    while (start <= xdgCurrentDesktop.size()) {
        std::size_t end = xdgCurrentDesktop.find(':', start);
        if (end == std::string_view::npos)
            end = xdgCurrentDesktop.size();
        const std::string name = lowered(xdgCurrentDesktop.substr(start, end - start));
        for (const auto &[known, family] : kNames) {
            if (name == known)
                return family;
        }
        start = end + 1;
    }
    return DesktopFamily::None;
}

DesktopFamily sessionDesktopFamily(std::string_view xdgCurrentDesktop, bool wlrootsCompositorSocket)
{
    const DesktopFamily named = desktopFamilyFrom(xdgCurrentDesktop);
    // A known name wins over the socket, so "KDE" with a sway socket stays Kde.
    if (named == DesktopFamily::None && wlrootsCompositorSocket)
        return DesktopFamily::Wlroots;
    return named;
}

} // namespace tolvan
