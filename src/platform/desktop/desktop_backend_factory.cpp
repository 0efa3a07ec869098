/*
 * Builds the DesktopWallpaperBackend for a detected desktop family. The three GNOME-like families
 * share one backend class, and LXQt and LXDE share another; each is set apart by a flavour value.
 * Every backend except DummyBackend is given the notice callback; the swaybg backend gets no
 * timeout and instead gets SwaybgBackend::applicationThreadOutputs.
 */
#include "platform/desktop/desktop_backend_factory.h"

#include "platform/desktop/dummy_backend.h"
#include "platform/desktop/gnome_family_backend.h"
#include "platform/desktop/kde_plasma_backend.h"
#include "platform/desktop/pcmanfm_backend.h"
#include "platform/desktop/swaybg_backend.h"
#include "platform/desktop/unknown_desktop_backend.h"
#include "platform/desktop/xfce_backend.h"

namespace tolvan {
namespace {

// Whether the session is a Wayland one, where the X11 root window (if any, of XWayland) is
// covered by the compositor's own background.
bool waylandSession()
{
    // Either a non-empty WAYLAND_DISPLAY or XDG_SESSION_TYPE equal to "wayland", in any letter
    // case, marks Wayland.
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::unique_ptr<DesktopWallpaperBackend> makeDesktopBackend(DesktopFamily family,
                                                            const std::string &freshFolder,
                                                            int timeoutMs,
                                                            OnceNotice::Notice notice)
{
    switch (family) {
    case DesktopFamily::Gnome:
        return std::make_unique<GnomeFamilyBackend>(GnomeFlavour::Gnome, freshFolder, timeoutMs, std::move(notice));
    case DesktopFamily::Cinnamon:
        return std::make_unique<GnomeFamilyBackend>(GnomeFlavour::Cinnamon, freshFolder, timeoutMs, std::move(notice));
    case DesktopFamily::Mate:
        return std::make_unique<GnomeFamilyBackend>(GnomeFlavour::Mate, freshFolder, timeoutMs, std::move(notice));
    case DesktopFamily::Xfce:
        return std::make_unique<XfceBackend>(freshFolder, timeoutMs, std::move(notice));
    case DesktopFamily::Kde:
        return std::make_unique<KdePlasmaBackend>(freshFolder, timeoutMs, std::move(notice));
    case DesktopFamily::Lxqt:
        return std::make_unique<PcmanfmBackend>(PcmanfmFlavour::Lxqt, freshFolder, timeoutMs, std::move(notice));
    case DesktopFamily::Lxde:
        return std::make_unique<PcmanfmBackend>(PcmanfmFlavour::Lxde, freshFolder, timeoutMs, std::move(notice));
    case DesktopFamily::Wlroots:
        return std::make_unique<SwaybgBackend>(freshFolder, SwaybgBackend::applicationThreadOutputs,
                                               std::move(notice));
    case DesktopFamily::None:
        break;
    }
    // Reached only for DesktopFamily::None. Under Wayland an UnknownDesktopBackend is built with
    // the XDG_CURRENT_DESKTOP value; any other session gets a DummyBackend.
    if (waylandSession()) {
        return std::make_unique<UnknownDesktopBackend>(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), true,
                                                       std::move(notice));
    }
    return std::make_unique<DummyBackend>();
}

} // namespace tolvan
