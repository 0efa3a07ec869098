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

std::string fileUri(const std::string &path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}

} // namespace

GnomeFamilyBackend::GnomeFamilyBackend(GnomeFlavour flavour, std::string freshFolder, int timeoutMs,
                                       OnceNotice::Notice notice)
    : flavour_(flavour)
    , screenPicture_(freshFolder)
    , settings_(schemaOf(flavour))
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

QString GnomeFamilyBackend::problemText(const GSettingsWrite &write) const
{
    const QString detail = QString::fromStdString(write.detail);
    switch (write.outcome) {
    case GSettingsWrite::Outcome::Written:
        break;
    case GSettingsWrite::Outcome::NoSchema:
        return missingSettingsText(desktopName(), QString::fromLatin1(schemaOf(flavour_)), schemaPackage());
    case GSettingsWrite::Outcome::NotWritable:
        return lockedSettingText(desktopName(), detail);
    case GSettingsWrite::Outcome::NoStore:
        return missingSettingsStoreText(desktopName());
    case GSettingsWrite::Outcome::Unreachable:
        return unreachableSettingsStoreText(desktopName(), detail);
    case GSettingsWrite::Outcome::TimedOut:
        return unansweredSettingsText(desktopName());
    }
    return {};
}

QString GnomeFamilyBackend::schemaPackage() const
{
    switch (flavour_) {
    case GnomeFlavour::Gnome:
        return QStringLiteral("gsettings-desktop-schemas");
    case GnomeFlavour::Cinnamon:
        return QStringLiteral("cinnamon-desktop-data");
    case GnomeFlavour::Mate:
        return QStringLiteral("mate-desktop-common");
    }
    return QStringLiteral("gsettings-desktop-schemas");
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
