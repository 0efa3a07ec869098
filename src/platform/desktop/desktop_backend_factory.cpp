#include "platform/desktop/desktop_backend_factory.h"

#include "platform/desktop/dummy_backend.h"
#include "platform/desktop/gnome_family_backend.h"
#include "platform/desktop/kde_plasma_backend.h"
#include "platform/desktop/swaybg_backend.h"
#include "platform/desktop/xfce_backend.h"

namespace tolvan {

std::unique_ptr<DesktopWallpaperBackend> makeDesktopBackend(DesktopFamily family,
                                                            const std::string &freshFolder,
                                                            int timeoutMs,
                                                            std::function<void(const QString &)> notice)
{
    switch (family) {
    case DesktopFamily::Gnome:
        return std::make_unique<GnomeFamilyBackend>(GnomeFlavour::Gnome, freshFolder, timeoutMs);
    case DesktopFamily::Cinnamon:
        return std::make_unique<GnomeFamilyBackend>(GnomeFlavour::Cinnamon, freshFolder, timeoutMs);
    case DesktopFamily::Mate:
        return std::make_unique<GnomeFamilyBackend>(GnomeFlavour::Mate, freshFolder, timeoutMs);
    case DesktopFamily::Xfce:
        return std::make_unique<XfceBackend>(freshFolder, timeoutMs);
    case DesktopFamily::Kde:
        return std::make_unique<KdePlasmaBackend>(freshFolder, timeoutMs);
    case DesktopFamily::Wlroots:
        return std::make_unique<SwaybgBackend>(freshFolder, SwaybgBackend::applicationThreadOutputs,
                                               std::move(notice));
    case DesktopFamily::None:
        break;
    }
    return std::make_unique<DummyBackend>();
}

} // namespace tolvan
