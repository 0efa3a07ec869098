#include "platform/desktop/gnome_family_backend.h"

#include "platform/desktop/desktop_placement.h"
#include "platform/desktop/desktop_problem_text.h"
#include "platform/desktop/quoted_text.h"

#include <QUrl>

#include <optional>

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

const char *schemaOf(GnomeFlavour flavour)
{
    switch (flavour) {
    case GnomeFlavour::Gnome:
        return "org.gnome.desktop.background";
    case GnomeFlavour::Cinnamon:
        return "org.cinnamon.desktop.background";
    case GnomeFlavour::Mate:
        return "org.mate.background";
    }
    return "org.gnome.desktop.background";
}

ToolCommand optionsGet(GnomeFlavour flavour)
{
    return {QStringLiteral("gsettings"),
            {QStringLiteral("get"), QString::fromLatin1(schemaOf(flavour)), QStringLiteral("picture-options")}};
}

bool setsKey(const ToolCommand &command, const char *key)
{
    return command.arguments.value(2) == QLatin1String(key);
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
    const char *schema = schemaOf(flavour);
    switch (flavour) {
    case GnomeFlavour::Gnome: {
        const std::string uri = fileUri(picturePath);
        return {gsettingsSet(schema, "picture-options", options),
                gsettingsSet(schema, "picture-uri", uri),
                gsettingsSet(schema, "picture-uri-dark", uri)};
    }
    case GnomeFlavour::Cinnamon: {
        return {gsettingsSet(schema, "picture-options", options),
                gsettingsSet(schema, "picture-uri", fileUri(picturePath))};
    }
    case GnomeFlavour::Mate: {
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

void GnomeFamilyBackend::getReady(int, int)
{
    currentOptions_.start(optionsGet(flavour_), timeoutMs_);
}

bool GnomeFamilyBackend::show(const std::string &bitmapPath, const WallpaperValues &values, QImage canvas)
{
    // What picture-options holds now, when it was read while the picture was made.
    std::optional<QString> options;
    if (currentOptions_.isStarted()) {
        const ToolResult current = currentOptions_.result(optionsGet(flavour_), timeoutMs_);
        if (current.succeeded)
            options = QString::fromUtf8(current.output).trimmed();
    }
    const std::optional<std::string> picture = screenPicture_.publish(bitmapPath, std::move(canvas));
    if (!picture)
        return false;
    const std::vector<ToolCommand> calls = commands(flavour_, *picture, values, screenPicture_.monitorCount());
    const auto run = [&](const ToolCommand &command) {
        const ToolResult result = runTool(command, timeoutMs_);
        if (!result.succeeded && !setsKey(command, "picture-uri-dark"))
            notice_.tell(toolProblemText(desktopName(), command, result, QStringLiteral("libglib2.0-bin")));
        return result.succeeded;
    };
    // picture-uri-dark is missing before GNOME 42; every other key must be set. A failure stops
    // the rest so a hanging settings service costs one timeout only. The keys are set one after
    // the other: a settings store without a service of its own (the keyfile) loses a key written
    // beside another.
    for (const ToolCommand &command : calls) {
        if (setsKey(command, "picture-options") && options == command.arguments.value(3))
            continue; // already so
        if (!run(command) && !setsKey(command, "picture-uri-dark"))
            return false;
    }
    return true;
}

} // namespace tolvan
