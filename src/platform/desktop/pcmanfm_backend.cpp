#include "platform/desktop/pcmanfm_backend.h"

#include "platform/desktop/desktop_problem_text.h"
#include "platform/desktop/monitor_pictures.h"

#include <QImageReader>

namespace tolvan {

PcmanfmBackend::PcmanfmBackend(PcmanfmFlavour flavour, std::string freshFolder, int timeoutMs,
                               OnceNotice::Notice notice)
    : flavour_(flavour)
    , fresh_(freshFolder)
    , screenFiles_(freshFolder, QStringLiteral("screen"))
    , timeoutMs_(timeoutMs)
    , notice_(std::move(notice))
{
}

ToolCommand PcmanfmBackend::command(PcmanfmFlavour flavour, const std::string &picturePath, std::size_t monitorCount)
{
    const QString picture = QStringLiteral("--set-wallpaper=") + QString::fromStdString(picturePath);
    if (flavour == PcmanfmFlavour::Lxqt)
        return {QStringLiteral("pcmanfm-qt"), {picture, QStringLiteral("--wallpaper-mode=tile")}};
    // LXDE's "screen" mode stretches the picture over the bounding box of all monitors, which
    // a picture of exactly that size fills 1:1.
    return {QStringLiteral("pcmanfm"),
            {picture, monitorCount > 1 ? QStringLiteral("--wallpaper-mode=screen") : QStringLiteral("--wallpaper-mode=tile")}};
}

bool PcmanfmBackend::apply(const std::string &bitmapPath, const WallpaperValues &)
{
    return show(bitmapPath, QImage());
}

bool PcmanfmBackend::apply(const std::string &bitmapPath, const WallpaperValues &, const std::uint8_t *bgr, int width,
                           int height)
{
    return show(bitmapPath, QImage(bgr, width, height, width * 3, QImage::Format_BGR888));
}

bool PcmanfmBackend::show(const std::string &bitmapPath, QImage canvas)
{
    const QString file = QString::fromStdString(bitmapPath);
    const QSize canvasSize = canvas.isNull() ? QImageReader(file, "BMP").size() : canvas.size();
    std::optional<std::string> picture;
    if (monitors_.size() < 2 || canvasIsScreenLayout(canvasSize, monitors_)) {
        picture = fresh_.publish(bitmapPath);
    } else {
        if (canvas.isNull())
            canvas = QImage(file, "BMP");
        if (const auto written = screenFiles_.write({screenLayoutPicture(canvas, monitors_)}))
            picture = written->front();
    }
    if (!picture)
        return false;
    const ToolCommand call = command(flavour_, *picture, monitors_.size());
    const ToolResult result = runTool(call, timeoutMs_);
    if (result.succeeded)
        return true;
    const bool lxqt = flavour_ == PcmanfmFlavour::Lxqt;
    notice_.tell(toolProblemText(lxqt ? QStringLiteral("LXQt") : QStringLiteral("LXDE"), call, result,
                                 lxqt ? QStringLiteral("pcmanfm-qt") : QStringLiteral("pcmanfm")));
    return false;
}

} // namespace tolvan
