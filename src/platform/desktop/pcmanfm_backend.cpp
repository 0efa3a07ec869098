/*
 * Sets the LXQt or LXDE wallpaper by running pcmanfm-qt or pcmanfm with --set-wallpaper. show()
 * gets one picture for all monitors from ScreenPictureFile. That is either the wallpaper file
 * under a fresh name or a written layout picture. The matching command is then run. The placement
 * values go unused, since the picture is shown 1:1.
 */
#include "platform/desktop/pcmanfm_backend.h"

#include "platform/desktop/desktop_problem_text.h"

namespace tolvan {

PcmanfmBackend::PcmanfmBackend(PcmanfmFlavour flavour, std::string freshFolder, int timeoutMs,
                               OnceNotice::Notice notice)
    : flavour_(flavour)
    , screenPicture_(freshFolder)
    , timeoutMs_(timeoutMs)
    , notice_(std::move(notice))
{
}

ToolCommand PcmanfmBackend::command(PcmanfmFlavour flavour, const std::string &picturePath, std::size_t monitorCount)
{
    const QString picture = QStringLiteral("--set-wallpaper=") + QString::fromStdString(picturePath);
    // LXQt always tiles, which from the screen's top-left corner shows a layout-sized picture
    // once.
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
    return show(bitmapPath, ScreenPictureFile::canvasImage(bgr, width, height));
}

bool PcmanfmBackend::show(const std::string &bitmapPath, QImage canvas)
{
    const std::optional<std::string> picture = screenPicture_.publish(bitmapPath, std::move(canvas));
    if (!picture)
        return false;
    const ToolCommand call = command(flavour_, *picture, screenPicture_.monitorCount());
    const ToolResult result = runTool(call, timeoutMs_);
    // Pruning follows the call whatever its result; the newest two fresh files stay.
    screenPicture_.removeOlder();
    if (result.succeeded)
        return true;
    const bool lxqt = flavour_ == PcmanfmFlavour::Lxqt;
    notice_.tell(toolProblemText(lxqt ? QStringLiteral("LXQt") : QStringLiteral("LXDE"), call, result,
                                 lxqt ? QStringLiteral("pcmanfm-qt") : QStringLiteral("pcmanfm")));
    return false;
}

} // namespace tolvan
