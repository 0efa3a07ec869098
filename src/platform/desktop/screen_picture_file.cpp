/*
 * Chooses the one picture a desktop spreads over all monitors and publishes it under a new name.
 * With fewer than two monitors, or a canvas already laid out like the screen, the wallpaper file
 * goes out through FreshWallpaperFile and the screen sets are removed. Otherwise
 * screenLayoutPicture() is written as a new screen set and the fresh files are removed.
 */
#include "platform/desktop/screen_picture_file.h"

#include "platform/desktop/monitor_pictures.h"
#include "platform/screen_layout.h"

#include <QImageReader>

namespace tolvan {

ScreenPictureFile::ScreenPictureFile(const std::string &folder)
    : fresh_(folder)
    , screenFiles_(folder, QStringLiteral("screen"))
{
}

std::optional<std::string> ScreenPictureFile::publish(const std::string &bitmapPath, QImage canvas)
{
    const QString file = QString::fromStdString(bitmapPath);
    // Only the bitmap header is read when no pixels were given.
    const QSize canvasSize = canvas.isNull() ? QImageReader(file, "BMP").size() : canvas.size();
    // What the desktop showed before, when it was the other kind of picture, is no longer shown.
    if (monitors_.size() < 2 || canvasIsScreen(canvasSize, monitors_, monitorsBounds(monitors_))) {
        const std::optional<std::string> fresh = fresh_.publish(bitmapPath);
        // Screen sets are removed only once the fresh file exists, so a failure leaves the
        // previous files in place.
        if (fresh)
            screenFiles_.removeAll();
        return fresh;
    }
    if (canvas.isNull())
        canvas = QImage(file, "BMP");
    const auto written = screenFiles_.write({screenLayoutPicture(canvas, monitors_)});
    if (!written)
        return std::nullopt;
    fresh_.removeAll();
    return written->front();
}

QImage ScreenPictureFile::canvasImage(const std::uint8_t *bgr, int width, int height)
{
    return QImage(bgr, width, height, width * 3, QImage::Format_BGR888);
}

} // namespace tolvan
