/*
 * Checks how a session's desktop is recognised and which backend each recognised family gets.
 * desktopFamilyFrom reads an XDG_CURRENT_DESKTOP value, and sessionDesktopFamily also weighs
 * whether a compositor socket was found. makeDesktopBackend then turns the family into a backend,
 * whose name and concrete type are both checked.
 */
#include "platform/desktop/desktop_backend_factory.h"
#include "platform/desktop/desktop_family.h"
#include "platform/desktop/dummy_backend.h"
#include "platform/desktop/gnome_family_backend.h"
#include "platform/desktop/kde_plasma_backend.h"
#include "platform/desktop/xfce_backend.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

TEST(DesktopBackendSelectionTest, FamilyFromXdgCurrentDesktop)
{
    // Each value is a colon-separated list as the session gives it. The cases show that matching
    // ignores case ("gnome") and that the first known entry wins ("XFCE:GNOME" gives Xfce). They
    // also show that a whole entry must match, so "GNOMEX" and "swayfx" give None.
    const struct {
        const char *value;
        DesktopFamily expected;
    } cases[] = {
        {"GNOME", DesktopFamily::Gnome},
        {"gnome", DesktopFamily::Gnome},
        {"ubuntu:GNOME", DesktopFamily::Gnome},
        {"Unity", DesktopFamily::Gnome},
        {"Budgie:GNOME", DesktopFamily::Gnome},
        {"Pantheon", DesktopFamily::Gnome},
        {"GNOME-Flashback:GNOME", DesktopFamily::Gnome},
        {"pop:GNOME", DesktopFamily::Gnome},
        {"X-Cinnamon", DesktopFamily::Cinnamon},
        {"Cinnamon", DesktopFamily::Cinnamon},
        {"MATE", DesktopFamily::Mate},
        {"XFCE", DesktopFamily::Xfce},
        {"KDE", DesktopFamily::Kde},
        {"kde", DesktopFamily::Kde},
        {"", DesktopFamily::None},
        {"LXQt", DesktopFamily::Lxqt},
        {"LXDE", DesktopFamily::Lxde},
        {"i3", DesktopFamily::None},
        {"::", DesktopFamily::None},
        {"GNOMEX", DesktopFamily::None},
        {"XFCE:GNOME", DesktopFamily::Xfce},
        {"sway", DesktopFamily::Wlroots},
        {"Hyprland", DesktopFamily::Wlroots},
        {"river", DesktopFamily::Wlroots},
        {"Wayfire", DesktopFamily::Wlroots},
        {"labwc:wlroots", DesktopFamily::Wlroots},
        {"swayfx", DesktopFamily::None},
    };
    for (const auto &c : cases) {
        // SCOPED_TRACE tags a failure with the value being tested, which the loop alone would not
        // show.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(desktopFamilyFrom(c.value), c.expected);
    }
}

TEST(DesktopBackendSelectionTest, CompositorSocketMakesAnUnnamedSessionWlroots)
{
    // When no desktop is named, or the named one is unknown, the compositor socket alone makes the
    // session Wlroots; without the socket nothing is chosen.
    EXPECT_EQ(sessionDesktopFamily("", true), DesktopFamily::Wlroots);
    EXPECT_EQ(sessionDesktopFamily("swayfx", true), DesktopFamily::Wlroots);
    EXPECT_EQ(sessionDesktopFamily("", false), DesktopFamily::None);
    // A desktop that names itself keeps its own setting, wherever sway's socket comes from.
    EXPECT_EQ(sessionDesktopFamily("KDE", true), DesktopFamily::Kde);
    // A name the table already knows as wlroots needs no socket.
    EXPECT_EQ(sessionDesktopFamily("sway", false), DesktopFamily::Wlroots);
}

TEST(DesktopBackendSelectionTest, FactoryMakesTheFamilysBackend)
{
    // Wlroots is the only family here whose backend name is not the family's own: it is served by
    // the backend named swaybg.
    const struct {
        DesktopFamily family;
        const char *name;
    } cases[] = {
        {DesktopFamily::None, "none"},         {DesktopFamily::Gnome, "gnome"},
        {DesktopFamily::Cinnamon, "cinnamon"}, {DesktopFamily::Mate, "mate"},
        {DesktopFamily::Xfce, "xfce"},         {DesktopFamily::Kde, "kde"},
        {DesktopFamily::Wlroots, "swaybg"},   {DesktopFamily::Lxqt, "lxqt"},
        {DesktopFamily::Lxde, "lxde"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // No apply() is called, so the folder only has to be given, not to exist.
        const auto backend = makeDesktopBackend(c.family, "/tmp/unused/");
        ASSERT_NE(backend, nullptr);
        EXPECT_EQ(backend->name(), c.name);
    }
    // Beyond the name, the concrete class is checked. None, Xfce and Kde each get their own type,
    // while Mate gets a GnomeFamilyBackend set to the Mate flavour.
    EXPECT_NE(dynamic_cast<DummyBackend *>(makeDesktopBackend(DesktopFamily::None, "/x/").get()), nullptr);
    EXPECT_NE(dynamic_cast<XfceBackend *>(makeDesktopBackend(DesktopFamily::Xfce, "/x/").get()), nullptr);
    EXPECT_NE(dynamic_cast<KdePlasmaBackend *>(makeDesktopBackend(DesktopFamily::Kde, "/x/").get()), nullptr);
    const auto mate = makeDesktopBackend(DesktopFamily::Mate, "/x/");
    const auto *gnomeFamily = dynamic_cast<GnomeFamilyBackend *>(mate.get());
    ASSERT_NE(gnomeFamily, nullptr);
    EXPECT_EQ(gnomeFamily->flavour(), GnomeFlavour::Mate);
}

} // namespace
} // namespace tolvan
