/*
 * Points the xfconf channel "xfce4-desktop" at the wallpaper. show first needs the channel's
 * property listing, which getReady can start early. With no monitors known, it publishes a fresh
 * copy of the bitmap for every backdrop already listed. With monitors known, it cuts the canvas
 * into one picture per monitor for each chosen workspace. The resulting image-style and last-image
 * settings are then written one at a time, and a failed read or write tells the user about the
 * settings service and returns false.
 */
#include "platform/desktop/xfce_backend.h"

#include "platform/desktop/desktop_placement.h"
#include "platform/desktop/desktop_problem_text.h"
#include "platform/desktop/monitor_pictures.h"

#include <QImageReader>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <set>

namespace tolvan {
namespace {

const QString kChannel = QStringLiteral("xfce4-desktop");
const QString kImageKey = QStringLiteral("/last-image");
const QString kStyleKey = QStringLiteral("/image-style");

int imageStyle(DesktopPlacement placement)
{
    switch (placement) {
    case DesktopPlacement::Centred:
        return 1;
    case DesktopPlacement::Tiled:
        return 2;
    case DesktopPlacement::Stretched:
        return 3;
    case DesktopPlacement::Fit:
        return 4;
    case DesktopPlacement::Fill:
        return 5;
    case DesktopPlacement::Span:
        return 6;
    }
    // Reached only for a value outside the named placements, which gets the tiled style 2.
    return 2;
}

// A style the backdrop already has is left as it is: every change sets one property fewer.
void showOn(std::vector<XfconfSetting> &settings, const QVariantMap &listed, const QString &backdrop, int style,
            const QString &path)
{
    // `listed` holds the values read before this change, so the style is compared with the current
    // one. The image path is set even when it is unchanged.
    const auto current = listed.constFind(backdrop + kStyleKey);
    if (current == listed.constEnd() || current->toInt() != style)
        settings.push_back({backdrop + kStyleKey, style});
    settings.push_back({backdrop + kImageKey, path});
}

// The workspaces a monitor's picture goes to.
std::set<int> workspaces(const QVariantMap &properties)
{
    bool single = false;
    int singleNumber = 0;
    // Workspace 0 is always written, even when no workspace property exists yet, unless
    // single-workspace mode is on.
    std::set<int> found{0};
    // Matches a property such as /backdrop/screen0/monitorX/workspace3/last-image and captures 3.
    // At most four digits are taken, so the number fits an int.
    const QRegularExpression workspace(QStringLiteral("^/backdrop/screen\\d+/monitor[^/]*/workspace(\\d{1,4})/"));
    for (auto property = properties.constBegin(); property != properties.constEnd(); ++property) {
        const QString &name = property.key();
        if (name == QLatin1String("/backdrop/single-workspace-mode"))
            single = property->toBool();
        else if (name == QLatin1String("/backdrop/single-workspace-number"))
            singleNumber = std::max(0, property->toInt());
        else if (const QRegularExpressionMatch match = workspace.match(name); match.hasMatch())
            found.insert(match.captured(1).toInt());
    }
    // In single-workspace mode only that workspace is written, whatever others are listed; a
    // negative number was clamped to 0.
    if (single)
        return {singleNumber};
    return found;
}

} // namespace

XfceBackend::XfceBackend(std::string freshFolder, int timeoutMs, OnceNotice::Notice notice)
    : fresh_(freshFolder)
    , partFiles_(freshFolder, QStringLiteral("monitor"))
    , channel_(kChannel, timeoutMs)
    , notice_(std::move(notice))
{
}

std::vector<XfconfSetting> XfceBackend::settings(const QVariantMap &listed, const std::vector<MonitorPicture> &pictures,
                                                 const WallpaperValues &values)
{
    const int style = imageStyle(desktopPlacement(values));
    std::vector<XfconfSetting> result;
    const std::set<int> shown = workspaces(listed);
    for (const MonitorPicture &picture : pictures) {
        // Every picture goes to each chosen workspace of its monitor under screen0. Two monitors
        // and workspaces {0, 1, 2} give six backdrops, each with a last-image and, where it
        // differs, an image-style.
        for (const int workspace : shown) {
            showOn(result, listed,
                   QStringLiteral("/backdrop/screen0/monitor%1/workspace%2").arg(picture.monitor).arg(workspace), style,
                   QString::fromStdString(picture.path));
        }
    }
    return result;
}

std::vector<XfconfSetting> XfceBackend::settings(const QVariantMap &listed, const std::string &picturePath,
                                                 const WallpaperValues &values)
{
    const QString path = QString::fromStdString(picturePath);
    const int style = imageStyle(desktopPlacement(values));

    QStringList backdrops;
    // Without monitors, every backdrop that already names a last-image gets the picture, whatever
    // screen, monitor or workspace it is on.
    for (const QString &property : listed.keys()) {
        if (property.startsWith(QLatin1String("/backdrop/")) && property.endsWith(kImageKey))
            backdrops << property.chopped(kImageKey.size());
    }

    std::vector<XfconfSetting> result;
    // With no such backdrop listed, screen0, monitor0, workspace0 is written so that at least one
    // backdrop names the picture.
    if (backdrops.isEmpty())
        backdrops << QStringLiteral("/backdrop/screen0/monitor0/workspace0");
    for (const QString &backdrop : backdrops)
        showOn(result, listed, backdrop, style, path);
    return result;
}

bool XfceBackend::apply(const std::string &bitmapPath, const WallpaperValues &values)
{
    return show(bitmapPath, values, QImage());
}

bool XfceBackend::apply(const std::string &bitmapPath, const WallpaperValues &values, const std::uint8_t *bgr,
                        int width, int height)
{
    return show(bitmapPath, values, QImage(bgr, width, height, width * 3, QImage::Format_BGR888));
}

std::optional<std::vector<MonitorPicture>> XfceBackend::monitorPictures(const std::string &bitmapPath, QImage canvas)
{
    const QString file = QString::fromStdString(bitmapPath);
    // Without pixels, only the file header is read for the size, so the single-monitor case needs
    // no full decode.
    const QSize canvasSize = canvas.isNull() ? QImageReader(file, "BMP").size() : canvas.size();
    // A single monitor of exactly the canvas size needs no cutting, and the bitmap itself is
    // published as a fresh copy.
    if (monitors_.size() == 1 && canvasSize == monitors_.front().size) {
        const std::optional<std::string> fresh = fresh_.publish(bitmapPath);
        if (!fresh)
            return std::nullopt;
        return std::vector<MonitorPicture>{{monitors_.front().name, *fresh}};
    }
    // The file is decoded only here, when no pixels were passed, and then cut into one part per
    // monitor by canvasParts.
    if (canvas.isNull())
        canvas = QImage(file, "BMP");
    std::vector<QImage> parts;
    for (const QRect &part : canvasParts(monitors_))
        parts.push_back(monitorPart(canvas, part));
    const auto written = partFiles_.write(parts);
    // A failure writing any part fails the whole change. The written paths follow the order of
    // monitors_, which pairs them with the monitor names below.
    if (!written)
        return std::nullopt;
    std::vector<MonitorPicture> pictures;
    for (std::size_t i = 0; i < monitors_.size(); ++i)
        pictures.push_back({monitors_[i].name, (*written)[i]});
    return pictures;
}

void XfceBackend::getReady(int, int)
{
    // Only the property listing is prepared early; this backend does not use the size.
    channel_.startListing();
}

void XfceBackend::tellProblem()
{
    notice_.tell(settingsServiceProblemText(QStringLiteral("XFCE"), QStringLiteral("xfconfd"), channel_.error(),
                                            QStringLiteral("xfconf")));
}

bool XfceBackend::show(const std::string &bitmapPath, const WallpaperValues &values, QImage canvas)
{
    const std::optional<QVariantMap> listed = channel_.properties();
    // Without a listing the channel could not be read, so the user is told and nothing is set.
    if (!listed) {
        tellProblem();
        return false;
    }
    std::vector<XfconfSetting> calls;
    // With no monitors set, one published copy goes to the existing backdrops; otherwise each
    // monitor gets its own picture.
    if (monitors_.empty()) {
        const std::optional<std::string> fresh = fresh_.publish(bitmapPath);
        if (!fresh)
            return false;
        calls = settings(*listed, *fresh, values);
    } else {
        const auto pictures = monitorPictures(bitmapPath, std::move(canvas));
        if (!pictures)
            return false;
        calls = settings(*listed, *pictures, values);
    }
    bool told = true;
    // Settings are applied in order and the first failure stops the rest. Backdrops written before
    // it already show the new picture, and later ones keep the old one.
    for (const XfconfSetting &setting : calls) {
        if (!channel_.set(setting.property, setting.value)) {
            tellProblem();
            told = false;
            break;
        }
    }
    // This also runs after a failed setting, so older fresh copies are removed either way.
    fresh_.removeOlder();
    return told;
}

} // namespace tolvan
