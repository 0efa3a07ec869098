#include "platform/desktop/gnome_family_backend.h"

#include "platform/desktop/desktop_placement.h"
#include "platform/desktop/desktop_problem_text.h"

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

// What sets one flavour apart: its names, the schema of its background and that schema's package.
struct FlavourFacts {
    const char *name;    // the backend's name
    const char *desktop; // the desktop's name as the user knows it
    const char *schema;
    const char *schemaPackage;
};

FlavourFacts factsOf(GnomeFlavour flavour)
{
    switch (flavour) {
    case GnomeFlavour::Gnome:
        break;
    case GnomeFlavour::Cinnamon:
        return {"cinnamon", "Cinnamon", "org.cinnamon.desktop.background", "cinnamon-desktop-data"};
    case GnomeFlavour::Mate:
        return {"mate", "MATE", "org.mate.background", "mate-desktop-common"};
    }
    return {"gnome", "GNOME", "org.gnome.desktop.background", "gsettings-desktop-schemas"};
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
    , settings_(factsOf(flavour).schema)
    , timeoutMs_(timeoutMs)
    , notice_(std::move(notice))
{
}

std::string GnomeFamilyBackend::name() const
{
    return factsOf(flavour_).name;
}

QString GnomeFamilyBackend::desktopName() const
{
    return QString::fromLatin1(factsOf(flavour_).desktop);
}

std::vector<GnomeFamilyBackend::Setting> GnomeFamilyBackend::settings(GnomeFlavour flavour,
                                                                      const std::string &picturePath,
                                                                      const WallpaperValues &values,
                                                                      std::size_t monitorCount)
{
    std::vector<Setting> result{{"picture-options", pictureOptions(desktopPlacement(values), monitorCount)}};
    switch (flavour) {
    case GnomeFlavour::Gnome: {
        const std::string uri = fileUri(picturePath);
        result.push_back({"picture-uri", uri});
        result.push_back({"picture-uri-dark", uri});
        break;
    }
    case GnomeFlavour::Cinnamon:
        result.push_back({"picture-uri", fileUri(picturePath)});
        break;
    case GnomeFlavour::Mate:
        result.push_back({"picture-filename", picturePath});
        break;
    }
    return result;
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

Message GnomeFamilyBackend::problemText(const GSettingsWrite &write) const
{
    const QString detail = QString::fromStdString(write.detail);
    switch (write.outcome) {
    case GSettingsWrite::Outcome::NotWritable:
        return lockedSettingText(desktopName(), detail);
    case GSettingsWrite::Outcome::NoStore:
        return missingSettingsStoreText(desktopName());
    case GSettingsWrite::Outcome::Unreachable:
        return unreachableSettingsStoreText(desktopName(), detail);
    case GSettingsWrite::Outcome::TimedOut:
        return unansweredSettingsText(desktopName());
    case GSettingsWrite::Outcome::NoSchema:
    case GSettingsWrite::Outcome::Written: // not asked for: the store took the change
        break;
    }
    return missingSettingsText(desktopName(), QString::fromLatin1(factsOf(flavour_).schema),
                               QString::fromLatin1(factsOf(flavour_).schemaPackage));
}

bool GnomeFamilyBackend::show(const std::string &bitmapPath, const WallpaperValues &values, QImage canvas)
{
    const std::optional<std::string> picture = screenPicture_.publish(bitmapPath, std::move(canvas));
    if (!picture)
        return false;
    // The options and the picture go to the store as one change, so the desktop loads the new
    // picture once, already with its options.
    const GSettingsWrite written =
        settings_.write(settings(flavour_, *picture, values, screenPicture_.monitorCount()), timeoutMs_);
    screenPicture_.removeOlder();
    if (!written.written())
        notice_.tell(problemText(written));
    return written.written();
}

} // namespace tolvan
