#include "platform/desktop/gnome_family_backend.h"

#include "platform/desktop/desktop_placement.h"
#include "platform/desktop/quoted_text.h"

#include <QUrl>

namespace tolvan {
namespace {

const char *pictureOptions(DesktopPlacement placement)
{
    switch (placement) {
    case DesktopPlacement::Tiled:
        return "wallpaper";
    case DesktopPlacement::Centred:
        return "centered";
    case DesktopPlacement::Stretched:
        return "stretched";
    case DesktopPlacement::Fit:
        return "scaled";
    case DesktopPlacement::Fill:
        return "zoom";
    case DesktopPlacement::Span:
        return "spanned";
    }
    return "wallpaper";
}

ToolCommand gsettingsSet(const char *schema, const char *key, const std::string &text)
{
    return {QStringLiteral("gsettings"),
            {QStringLiteral("set"), QString::fromLatin1(schema), QString::fromLatin1(key),
             QString::fromStdString(gvariantStringLiteral(text))}};
}

std::string fileUri(const std::string &path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}

} // namespace

GnomeFamilyBackend::GnomeFamilyBackend(GnomeFlavour flavour, std::string freshFolder, int timeoutMs)
    : flavour_(flavour)
    , fresh_(std::move(freshFolder))
    , timeoutMs_(timeoutMs)
{
}

std::string GnomeFamilyBackend::name() const
{
    switch (flavour_) {
    case GnomeFlavour::Gnome:
        return "gnome";
    case GnomeFlavour::Cinnamon:
        return "cinnamon";
    case GnomeFlavour::Mate:
        return "mate";
    }
    return "gnome";
}

std::vector<ToolCommand> GnomeFamilyBackend::commands(GnomeFlavour flavour, const std::string &freshPath,
                                                      const WallpaperValues &values)
{
    const std::string options = pictureOptions(desktopPlacement(values));
    switch (flavour) {
    case GnomeFlavour::Gnome: {
        const char *schema = "org.gnome.desktop.background";
        const std::string uri = fileUri(freshPath);
        return {gsettingsSet(schema, "picture-options", options),
                gsettingsSet(schema, "picture-uri", uri),
                gsettingsSet(schema, "picture-uri-dark", uri)};
    }
    case GnomeFlavour::Cinnamon: {
        const char *schema = "org.cinnamon.desktop.background";
        return {gsettingsSet(schema, "picture-options", options),
                gsettingsSet(schema, "picture-uri", fileUri(freshPath))};
    }
    case GnomeFlavour::Mate: {
        const char *schema = "org.mate.background";
        return {gsettingsSet(schema, "picture-options", options),
                gsettingsSet(schema, "picture-filename", freshPath)};
    }
    }
    return {};
}

bool GnomeFamilyBackend::apply(const std::string &bitmapPath, const WallpaperValues &values)
{
    const std::optional<std::string> freshPath = fresh_.publish(bitmapPath);
    if (!freshPath)
        return false;
    for (const ToolCommand &command : commands(flavour_, *freshPath, values)) {
        // picture-uri-dark is missing before GNOME 42; every other key must be set. A failure
        // stops the rest so a hanging settings service costs one timeout only.
        const bool optional = command.arguments.value(2) == QLatin1String("picture-uri-dark");
        if (!runTool(command, timeoutMs_).succeeded && !optional)
            return false;
    }
    return true;
}

} // namespace tolvan
