#include "platform/desktop/kde_plasma_backend.h"

#include "platform/desktop/desktop_placement.h"
#include "platform/desktop/quoted_text.h"

#include <QUrl>

namespace tolvan {
namespace {

// Plasma's image plugin: 0 stretch, 1 fit, 2 fill (crop), 3 tile, 6 centred.
int fillMode(DesktopPlacement placement)
{
    switch (placement) {
    case DesktopPlacement::Stretched:
        return 0;
    case DesktopPlacement::Fit:
        return 1;
    case DesktopPlacement::Fill:
    case DesktopPlacement::Span:
        return 2;
    case DesktopPlacement::Tiled:
        return 3;
    case DesktopPlacement::Centred:
        return 6;
    }
    return 3;
}

} // namespace

KdePlasmaBackend::KdePlasmaBackend(std::string freshFolder, int timeoutMs)
    : fresh_(std::move(freshFolder))
    , timeoutMs_(timeoutMs)
{
}

std::string KdePlasmaBackend::script(const std::string &freshPath, const WallpaperValues &values)
{
    const std::string uri =
        QUrl::fromLocalFile(QString::fromStdString(freshPath)).toString(QUrl::FullyEncoded).toStdString();
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "  var d = all[i];\n"
           "  d.wallpaperPlugin = \"org.kde.image\";\n"
           "  d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "  d.writeConfig(\"FillMode\", "
        + std::to_string(fillMode(desktopPlacement(values)))
        + ");\n"
          "  d.writeConfig(\"Image\", "
        + javascriptStringLiteral(uri) + ");\n}\n";
}

ToolCommand KdePlasmaBackend::command(const std::string &script)
{
    return {QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply"),
             QStringLiteral("--dest=org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
             QStringLiteral("org.kde.PlasmaShell.evaluateScript"),
             QStringLiteral("string:") + QString::fromStdString(script)}};
}

bool KdePlasmaBackend::apply(const std::string &bitmapPath, const WallpaperValues &values)
{
    const std::optional<std::string> freshPath = fresh_.publish(bitmapPath);
    if (!freshPath)
        return false;
    return runTool(command(script(*freshPath, values)), timeoutMs_).succeeded;
}

} // namespace tolvan
