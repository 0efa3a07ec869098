/*
 * Sets the Plasma wallpaper by building a JavaScript program and handing it to the Plasma shell
 * over D-Bus. show() first turns the wallpaper into screen pictures. With no monitors known, the
 * whole file goes out under a fresh name. One monitor of the canvas's size is handled the same
 * way. Otherwise the canvas is cut into one part per monitor and written as a new set. script()
 * embeds each picture's geometry and URL, command() wraps it in a dbus-send call, and the tool's
 * error output picks which notice the user gets. Until setMonitors() has been called, every
 * desktop gets the whole picture.
 */
#include "platform/desktop/kde_plasma_backend.h"

#include "platform/desktop/desktop_placement.h"
#include "platform/desktop/desktop_problem_text.h"
#include "platform/desktop/monitor_pictures.h"
#include "platform/desktop/quoted_text.h"

#include <QImageReader>
#include <QUrl>

namespace tolvan {
namespace {

// Plasma's image plugin: 0 stretch, 1 fit, 2 fill (crop), 3 tile, 6 centred.
int fillMode(DesktopPlacement placement)
{
    // Span shares Fill's crop mode: each screen's picture is already only its own part of the
    // canvas.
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
    // Reached only for a value outside the listed enumerators, which then tiles.
    return 3;
}

std::string uriLiteral(const std::string &path)
{
    return javascriptStringLiteral(
        QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString());
}

// What the shell says when its widgets are locked, and what the script says when no desktop
// stands where the monitors are.
constexpr const char *kNoScreen = "tolvan: no desktop where the monitors stand";

} // namespace

// The fresh whole-wallpaper files and the per-monitor part sets share freshFolder; the part files
// carry the kind "monitor" in their names.
KdePlasmaBackend::KdePlasmaBackend(std::string freshFolder, int timeoutMs, OnceNotice::Notice notice)
    : fresh_(freshFolder)
    , partFiles_(freshFolder, QStringLiteral("monitor"))
    , timeoutMs_(timeoutMs)
    , notice_(std::move(notice))
{
}

std::string KdePlasmaBackend::script(const std::vector<ScreenPicture> &screens, const std::string &everyDesktop,
                                     const WallpaperValues &values)
{
    // Each screen becomes one object of its geometry and picture URL; a trailing comma after the
    // last entry is valid in a JavaScript array literal.
    std::string parts = "var parts = [";
    for (const ScreenPicture &screen : screens) {
        const QRect &g = screen.geometry;
        parts += "\n  {x: " + std::to_string(g.x()) + ", y: " + std::to_string(g.y()) + ", width: "
            + std::to_string(g.width()) + ", height: " + std::to_string(g.height()) + ", image: "
            + uriLiteral(screen.path) + "},";
    }
    parts += "];\n";
    // With per-screen pictures, every is null so that each desktop takes its image from the part
    // matching its screen; with none, every desktop gets the whole picture.
    const std::string every = screens.empty() ? uriLiteral(everyDesktop) : "null";
    // In the script, a desktop whose screen is negative, or whose screen geometry matches no part,
    // is skipped, and when two parts share one geometry the later one wins. FillMode is written
    // only when it differs, while Image is always written. The error is thrown only when
    // per-screen pictures reached no desktop, and its text is what show() looks for in the error
    // output.
    return parts + "var every = " + every + ";\n"
        "var mode = " + std::to_string(fillMode(desktopPlacement(values))) + ";\n"
        "var all = desktops();\n"
        "var shown = 0;\n"
        "for (var i = 0; i < all.length; i++) {\n"
        "  var d = all[i];\n"
        "  var image = every;\n"
        "  if (image === null && d.screen >= 0) {\n"
        "    var g = screenGeometry(d.screen);\n"
        "    for (var j = 0; j < parts.length; j++) {\n"
        "      var p = parts[j];\n"
        "      if (p.x == g.x && p.y == g.y && p.width == g.width && p.height == g.height)\n"
        "        image = p.image;\n"
        "    }\n"
        "  }\n"
        "  if (image === null)\n"
        "    continue;\n"
        "  if (d.wallpaperPlugin != \"org.kde.image\")\n"
        "    d.wallpaperPlugin = \"org.kde.image\";\n"
        "  d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
        "  if (d.readConfig(\"FillMode\") != mode)\n"
        "    d.writeConfig(\"FillMode\", mode);\n"
        "  d.writeConfig(\"Image\", image);\n"
        "  shown++;\n"
        "}\n"
        "if (shown == 0 && parts.length > 0)\n"
        "  throw new Error(\"" + std::string(kNoScreen) + "\");\n";
}

ToolCommand KdePlasmaBackend::command(const std::string &script)
{
    // --print-reply makes dbus-send wait for the shell's answer, so an error the shell replies
    // with reaches the tool's output; the whole script is a single argument typed string:.
    return {QStringLiteral("dbus-send"),
            {QStringLiteral("--session"), QStringLiteral("--print-reply"),
             QStringLiteral("--dest=org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
             QStringLiteral("org.kde.PlasmaShell.evaluateScript"),
             QStringLiteral("string:") + QString::fromStdString(script)}};
}

bool KdePlasmaBackend::apply(const std::string &bitmapPath, const WallpaperValues &values)
{
    return show(bitmapPath, values, QImage());
}

bool KdePlasmaBackend::apply(const std::string &bitmapPath, const WallpaperValues &values, const std::uint8_t *bgr,
                             int width, int height)
{
    // Wraps the caller's blue-green-red rows without copying them (stride width * 3, no padding);
    // the buffer must stay valid until show() returns.
    return show(bitmapPath, values, QImage(bgr, width, height, width * 3, QImage::Format_BGR888));
}

std::optional<std::vector<ScreenPicture>> KdePlasmaBackend::screenPictures(const std::string &bitmapPath,
                                                                           QImage canvas)
{
    const QString file = QString::fromStdString(bitmapPath);
    // Without pixels, only the bitmap's header is read for its size; the pixels are decoded later,
    // and only when the canvas has to be cut.
    const QSize canvasSize = canvas.isNull() ? QImageReader(file, "BMP").size() : canvas.size();
    // One monitor exactly the canvas's size, e.g. 2560x1440 on a 2560x1440 canvas: the file itself
    // is that monitor's picture and only needs a fresh name.
    if (monitors_.size() == 1 && canvasSize == monitors_.front().size) {
        const std::optional<std::string> fresh = fresh_.publish(bitmapPath);
        if (!fresh)
            return std::nullopt;
        return std::vector<ScreenPicture>{{QRect(monitors_.front().position, monitors_.front().size), *fresh}};
    }
    if (canvas.isNull())
        canvas = QImage(file, "BMP");
    // The i-th written file is paired with the i-th monitor below, so canvasParts() must give one
    // part per monitor in monitors_ order.
    const std::vector<QRect> parts = canvasParts(monitors_);
    std::vector<QImage> pictures;
    for (const QRect &part : parts)
        pictures.push_back(monitorPart(canvas, part));
    const auto written = partFiles_.write(pictures);
    if (!written)
        return std::nullopt;
    std::vector<ScreenPicture> screens;
    for (std::size_t i = 0; i < monitors_.size(); ++i)
        screens.push_back({QRect(monitors_[i].position, monitors_[i].size), (*written)[i]});
    return screens;
}

bool KdePlasmaBackend::show(const std::string &bitmapPath, const WallpaperValues &values, QImage canvas)
{
    std::string script;
    if (monitors_.empty()) {
        // Not told the monitors: every desktop gets the whole wallpaper.
        const std::optional<std::string> fresh = fresh_.publish(bitmapPath);
        if (!fresh)
            return false;
        script = KdePlasmaBackend::script({}, *fresh, values);
    } else {
        const auto screens = screenPictures(bitmapPath, std::move(canvas));
        if (!screens)
            return false;
        script = KdePlasmaBackend::script(*screens, {}, values);
    }
    const ToolCommand call = command(script);
    const ToolResult result = runTool(call, timeoutMs_);
    // Old fresh files are pruned after the call whether or not it succeeded; the part sets prune
    // themselves when the next set is written.
    fresh_.removeOlder();
    if (result.succeeded)
        return true;
    // A lock message is checked first, then the script's own error; any other failure is reported
    // with the command and its result. OnceNotice keeps a lasting problem from being told again.
    if (result.errorOutput.contains("locked"))
        notice_.tell(plasmaWidgetsLockedText());
    else if (result.errorOutput.contains(kNoScreen))
        notice_.tell(plasmaScreensUnknownText());
    else
        notice_.tell(toolProblemText(QStringLiteral("KDE Plasma"), call, result, QStringLiteral("dbus-bin")));
    return false;
}

} // namespace tolvan
