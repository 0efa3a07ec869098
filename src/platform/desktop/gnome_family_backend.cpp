#include "platform/desktop/gnome_family_backend.h"

#include "platform/desktop/desktop_placement.h"
#include "platform/desktop/desktop_problem_text.h"
#include "platform/desktop/quoted_text.h"

#include <QUrl>

namespace tolvan {
namespace {

// A tiled wallpaper is made for the monitors as they are: on one monitor it is shown from its
// top-left corner, over several it is laid out like the screen and spanned across it.
const char *pictureOptions(DesktopPlacement placement, std::size_t monitorCount)
{
    switch (placement) {
    case DesktopPlacement::Tiled:
        return monitorCount > 1 ? "spanned" : "wallpaper";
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

GnomeFamilyBackend::GnomeFamilyBackend(GnomeFlavour flavour, std::string freshFolder, int timeoutMs,
                                       OnceNotice::Notice notice)
    : flavour_(flavour)
    , screenPicture_(freshFolder)
    , timeoutMs_(timeoutMs)
    , notice_(std::move(notice))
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

QString GnomeFamilyBackend::desktopName() const
{
    switch (flavour_) {
    case GnomeFlavour::Gnome:
        return QStringLiteral("GNOME");
    case GnomeFlavour::Cinnamon:
        return QStringLiteral("Cinnamon");
    case GnomeFlavour::Mate:
        return QStringLiteral("MATE");
    }
    return QStringLiteral("GNOME");
}

std::vector<ToolCommand> GnomeFamilyBackend::commands(GnomeFlavour flavour, const std::string &picturePath,
                                                      const WallpaperValues &values, std::size_t monitorCount)
{
    const std::string options = pictureOptions(desktopPlacement(values), monitorCount);
    switch (flavour) {
    case GnomeFlavour::Gnome: {
        const char *schema = "org.gnome.desktop.background";
        const std::string uri = fileUri(picturePath);
        return {gsettingsSet(schema, "picture-options", options),
                gsettingsSet(schema, "picture-uri", uri),
                gsettingsSet(schema, "picture-uri-dark", uri)};
    }
    case GnomeFlavour::Cinnamon: {
        const char *schema = "org.cinnamon.desktop.background";
        return {gsettingsSet(schema, "picture-options", options),
                gsettingsSet(schema, "picture-uri", fileUri(picturePath))};
    }
    case GnomeFlavour::Mate: {
        const char *schema = "org.mate.background";
        return {gsettingsSet(schema, "picture-options", options),
                gsettingsSet(schema, "picture-filename", picturePath)};
    }
    }
    return {};
}

bool GnomeFamilyBackend::apply(const std::string &bitmapPath, const WallpaperValues &values)
{
    return show(bitmapPath, values, QImage());
}

bool GnomeFamilyBackend::apply(const std::string &bitmapPath, const WallpaperValues &values, const std::uint8_t *bgr,
                               int width, int height)
{
    return show(bitmapPath, values, ScreenPictureFile::canvasImage(bgr, width, height));
}

bool GnomeFamilyBackend::show(const std::string &bitmapPath, const WallpaperValues &values, QImage canvas)
{
    const std::optional<std::string> picture = screenPicture_.publish(bitmapPath, std::move(canvas));
    if (!picture)
        return false;
    for (const ToolCommand &command : commands(flavour_, *picture, values, screenPicture_.monitorCount())) {
        // picture-uri-dark is missing before GNOME 42; every other key must be set. A failure
        // stops the rest so a hanging settings service costs one timeout only.
        const bool optional = command.arguments.value(2) == QLatin1String("picture-uri-dark");
        const ToolResult result = runTool(command, timeoutMs_);
        if (!result.succeeded && !optional) {
            notice_.tell(toolProblemText(desktopName(), command, result, QStringLiteral("libglib2.0-bin")));
            return false;
        }
    }
    return true;
}

} // namespace tolvan
