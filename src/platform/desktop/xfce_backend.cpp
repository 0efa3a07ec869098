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

// Properties by name, with their values.
using Properties = std::vector<std::pair<QString, QString>>;

// A style the backdrop already has is left as it is: every change runs one tool fewer.
void showOn(std::vector<ToolCommand> &calls, const Properties &listed, const QString &backdrop, const QString &style,
            const QString &path)
{
    const QString styleProperty = backdrop + kStyleKey;
    const auto current = std::find_if(listed.begin(), listed.end(),
                                      [&](const auto &property) { return property.first == styleProperty; });
    if (current == listed.end() || current->second != style)
        calls.push_back(setProperty(backdrop + kStyleKey, QStringLiteral("int"), style));
    calls.push_back(setProperty(backdrop + kImageKey, QStringLiteral("string"), path));
}

// The listed properties ("-lv" puts the value after the name), in the listing's order.
Properties listedProperties(const QByteArray &listOutput)
{
    Properties properties;
    for (const QByteArray &line : listOutput.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.startsWith(QLatin1Char('/')))
            continue;
        const qsizetype gap = text.indexOf(QRegularExpression(QStringLiteral("\\s")));
        if (gap < 0)
            properties.emplace_back(text, QString());
        else
            properties.emplace_back(text.left(gap), text.mid(gap).trimmed());
    }
    return properties;
}

// The workspaces a monitor's picture goes to.
std::set<int> workspaces(const Properties &properties)
{
    bool single = false;
    int singleNumber = 0;
    std::set<int> found{0};
    const QRegularExpression workspace(QStringLiteral("^/backdrop/screen\\d+/monitor[^/]*/workspace(\\d{1,4})/"));
    for (const auto &[name, value] : properties) {
        if (name == QLatin1String("/backdrop/single-workspace-mode"))
            single = value == QLatin1String("true");
        else if (name == QLatin1String("/backdrop/single-workspace-number"))
            singleNumber = std::max(0, value.toInt());
        else if (const QRegularExpressionMatch match = workspace.match(name); match.hasMatch())
            found.insert(match.captured(1).toInt());
    }
    if (single)
        return {singleNumber};
    return found;
}

} // namespace

XfceBackend::XfceBackend(std::string freshFolder, int timeoutMs, OnceNotice::Notice notice)
    : fresh_(freshFolder)
    , partFiles_(freshFolder, QStringLiteral("monitor"))
    , timeoutMs_(timeoutMs)
    , notice_(std::move(notice))
{
}

ToolCommand XfceBackend::listCommand()
{
    return {QStringLiteral("xfconf-query"), {QStringLiteral("-c"), kChannel, QStringLiteral("-l"), QStringLiteral("-v")}};
}

std::vector<ToolCommand> XfceBackend::commands(const QByteArray &listOutput, const std::vector<MonitorPicture> &pictures,
                                               const WallpaperValues &values)
{
    const QString style = QString::number(imageStyle(desktopPlacement(values)));
    std::vector<ToolCommand> result;
    const Properties listed = listedProperties(listOutput);
    const std::set<int> shown = workspaces(listed);
    for (const MonitorPicture &picture : pictures) {
        for (const int workspace : shown) {
            showOn(result, listed,
                   QStringLiteral("/backdrop/screen0/monitor%1/workspace%2").arg(picture.monitor).arg(workspace), style,
                   QString::fromStdString(picture.path));
        }
    }
    return result;
}

std::vector<ToolCommand> XfceBackend::commands(const QByteArray &listOutput, const std::string &picturePath,
                                               const WallpaperValues &values)
{
    const QString path = QString::fromStdString(picturePath);
    const QString style = QString::number(imageStyle(desktopPlacement(values)));

    const Properties listed = listedProperties(listOutput);
    QStringList backdrops;
    for (const auto &[property, value] : listed) {
        if (property.startsWith(QLatin1String("/backdrop/")) && property.endsWith(kImageKey))
            backdrops << property.chopped(kImageKey.size());
    }

    std::vector<ToolCommand> result;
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
    const QSize canvasSize = canvas.isNull() ? QImageReader(file, "BMP").size() : canvas.size();
    if (monitors_.size() == 1 && canvasSize == monitors_.front().size) {
        const std::optional<std::string> fresh = fresh_.publish(bitmapPath);
        if (!fresh)
            return std::nullopt;
        return std::vector<MonitorPicture>{{monitors_.front().name, *fresh}};
    }
    if (canvas.isNull())
        canvas = QImage(file, "BMP");
    std::vector<QImage> parts;
    for (const QRect &part : canvasParts(monitors_))
        parts.push_back(monitorPart(canvas, part));
    const auto written = partFiles_.write(parts);
    if (!written)
        return std::nullopt;
    std::vector<MonitorPicture> pictures;
    for (std::size_t i = 0; i < monitors_.size(); ++i)
        pictures.push_back({monitors_[i].name, (*written)[i]});
    return pictures;
}

void XfceBackend::getReady(int, int)
{
    listing_.start(listCommand(), timeoutMs_);
}

std::optional<ToolResult> XfceBackend::run(const ToolCommand &command)
{
    return checked(command, runTool(command, timeoutMs_));
}

std::optional<ToolResult> XfceBackend::checked(const ToolCommand &command, ToolResult result)
{
    if (result.succeeded)
        return result;
    notice_.tell(toolProblemText(QStringLiteral("XFCE"), command, result, QStringLiteral("xfconf")));
    return std::nullopt;
}

bool XfceBackend::show(const std::string &bitmapPath, const WallpaperValues &values, QImage canvas)
{
    const std::optional<ToolResult> listed = checked(listCommand(), listing_.result(listCommand(), timeoutMs_));
    if (!listed)
        return false;
    std::vector<ToolCommand> calls;
    if (monitors_.empty()) {
        const std::optional<std::string> fresh = fresh_.publish(bitmapPath);
        if (!fresh)
            return false;
        calls = commands(listed->output, *fresh, values);
    } else {
        const auto pictures = monitorPictures(bitmapPath, std::move(canvas));
        if (!pictures)
            return false;
        calls = commands(listed->output, *pictures, values);
    }
    for (const ToolCommand &command : calls) {
        if (!run(command))
            return false;
    }
    return true;
}

} // namespace tolvan
