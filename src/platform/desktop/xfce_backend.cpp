#include "platform/desktop/xfce_backend.h"

#include "platform/desktop/desktop_placement.h"

#include <QString>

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
    return 2;
}

// With -n and its type, xfconfd creates a missing property and sets an existing one alike; a
// backdrop that has a picture but never had its style set has no image-style yet.
ToolCommand setProperty(const QString &property, const QString &type, const QString &value)
{
    return {QStringLiteral("xfconf-query"),
            {QStringLiteral("-c"), kChannel, QStringLiteral("-p"), property, QStringLiteral("-n"),
             QStringLiteral("-t"), type, QStringLiteral("-s"), value}};
}

} // namespace

XfceBackend::XfceBackend(std::string freshFolder, int timeoutMs)
    : fresh_(std::move(freshFolder))
    , timeoutMs_(timeoutMs)
{
}

ToolCommand XfceBackend::listCommand()
{
    return {QStringLiteral("xfconf-query"), {QStringLiteral("-c"), kChannel, QStringLiteral("-l")}};
}

std::vector<ToolCommand> XfceBackend::commands(const QByteArray &listOutput, const std::string &freshPath,
                                               const WallpaperValues &values)
{
    const QString path = QString::fromStdString(freshPath);
    const QString style = QString::number(imageStyle(desktopPlacement(values)));

    QStringList backdrops;
    for (const QByteArray &line : listOutput.split('\n')) {
        const QString property = QString::fromUtf8(line.trimmed());
        if (property.startsWith(QLatin1String("/backdrop/")) && property.endsWith(kImageKey))
            backdrops << property.chopped(kImageKey.size());
    }

    std::vector<ToolCommand> result;
    if (backdrops.isEmpty())
        backdrops << QStringLiteral("/backdrop/screen0/monitor0/workspace0");
    for (const QString &backdrop : backdrops) {
        result.push_back(setProperty(backdrop + kStyleKey, QStringLiteral("int"), style));
        result.push_back(setProperty(backdrop + kImageKey, QStringLiteral("string"), path));
    }
    return result;
}

bool XfceBackend::apply(const std::string &bitmapPath, const WallpaperValues &values)
{
    const ToolResult listed = runTool(listCommand(), timeoutMs_);
    if (!listed.succeeded)
        return false;
    const std::optional<std::string> freshPath = fresh_.publish(bitmapPath);
    if (!freshPath)
        return false;
    for (const ToolCommand &command : commands(listed.output, *freshPath, values)) {
        if (!runTool(command, timeoutMs_).succeeded)
            return false;
    }
    return true;
}

} // namespace tolvan
