/*
 * Builds the 80 x 71 monitor preview in two passes. First, QPainter draws the stand and the bezel
 * on an image filled with the see-through colour. Then a per-pixel loop fills the screen area by
 * supersampling a procedural sky, sun and hills picture. The picture is sized by the placement
 * code, and the screen area outside it shows the wallpaper background colour. Any pixel neither
 * pass touches keeps the see-through colour.
 */
#include "monitor_preview.h"

#include "canvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tolvan {

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 71;
constexpr double kPictureAspect = 16.0 / 9.0;
const QColor kSeeThrough(0xff, 0x00, 0xff);
const Colour kWallpaperBackground = rgb(0x2c7275);

// The sample picture at relative position (u, v): sky, sun and hills.
Colour samplePicture(double u, double v)
{
    Colour c = ramp({{0.0, rgb(0x3f7fd0)}, {0.62, rgb(0xbfe1ff)}, {1.0, rgb(0xbfe1ff)}}, v);
    // dx is stretched by 16:9 so the sun stays round on the wide picture. The disc has radius 0.16
    // and its halo fades out at 0.3. For example, at distance 0.23 the halo weight is 0.07 / 0.14
    // * 0.6 = 0.3. The two sine-edged hill bands come after the sun, and the nearer band is tested
    // last so it covers the far one.
    const double dx = (u - 0.72) * kPictureAspect;
    const double dy = v - 0.3;
    const double sun = std::sqrt(dx * dx + dy * dy);
    if (sun < 0.16)
        c = rgb(0xffd23f);
    else if (sun < 0.3)
        c = mixColour(c, rgb(0xfff2b8), (0.3 - sun) / 0.14 * 0.6);
    if (v > 0.62 + 0.07 * std::sin(u * 7.0 + 0.6))
        c = rgb(0x5fae4a);
    if (v > 0.8 + 0.06 * std::sin(u * 5.0 + 2.4))
        c = rgb(0x2f7a34);
    return c;
}

} // namespace

QImage paintMonitorPreview(double screenWidth, double screenHeight, int placement)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kSeeThrough);

    // Screen of 62 pixels wide in the monitor's proportion, above a stand.
    const int screenW = 62;
    // The screen height follows the monitor's proportion. For example, 1920 x 1080 gives 62 * 1080
    // / 1920 = 34.875, which rounds to 35.
    const int screenH = static_cast<int>(std::lround(screenW * screenHeight / screenWidth));
    const int bezel = 3;
    const int standH = 9;
    const int monitorW = screenW + 2 * bezel;
    const int monitorH = screenH + 2 * bezel;
    const int left = (kWidth - monitorW) / 2;
    // This centres the monitor and stand vertically. With screenH 35, monitorH is 41 and top is
    // (71 - 9 - 41) / 2 = 10.
    const int top = (kHeight - standH - monitorH) / 2;

    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    const int centreX = left + monitorW / 2;
    painter.setBrush(QColor(0x3a, 0x3f, 0x47));
    // The neck and foot are drawn before the bezel, so the bezel covers the neck's join.
    painter.drawRect(centreX - 4, top + monitorH, 8, standH - 2);
    painter.setBrush(QColor(0x2b, 0x2f, 0x36));
    painter.drawRect(centreX - 14, top + monitorH + standH - 3, 28, 3);
    painter.setBrush(QColor(0x1b, 0x1e, 0x23));
    painter.drawRect(left, top, monitorW, monitorH);
    painter.setBrush(QColor(0x3a, 0x3f, 0x47));
    painter.drawRect(left + 1, top + 1, monitorW - 2, monitorH - 2);
    painter.end();

    // Where the picture lands on the screen.
    const double screenAspect = static_cast<double>(screenW) / screenH;
    double pictureW = screenW;
    double pictureH = screenH;
    // Placement 2 shrinks the axis where the picture is too large, which leaves background bars.
    // Placement 4 grows the other axis so the picture overflows and the u, v test crops it. Any
    // other value keeps the full screen size, which stretches the picture. For example, on 62 x 35
    // with placement 2, pictureH becomes 62 / (16/9) = 34.875.
    if (placement == 2) {
        if (kPictureAspect > screenAspect)
            pictureH = screenW / kPictureAspect;
        else
            pictureW = screenH * kPictureAspect;
    } else if (placement == 4) {
        if (kPictureAspect > screenAspect)
            pictureW = screenH * kPictureAspect;
        else
            pictureH = screenW / kPictureAspect;
    }
    const double pictureX = (screenW - pictureW) / 2.0;
    const double pictureY = (screenH - pictureH) / 2.0;

    const int screenX = left + bezel;
    const int screenY = top + bezel;
    // Each pixel averages a 4 x 4 grid of samples at offsets 0.125, 0.375, 0.625 and 0.875. This
    // antialiases the picture's edges against the background.
    constexpr int kSamples = 4;
    for (int y = 0; y < screenH; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(screenY + y));
        for (int x = 0; x < screenW; ++x) {
            Colour sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double px = x + (sx + 0.5) / kSamples;
                    const double py = y + (sy + 0.5) / kSamples;
                    const double u = (px - pictureX) / pictureW;
                    const double v = (py - pictureY) / pictureH;
                    const bool inside = u >= 0.0 && u < 1.0 && v >= 0.0 && v < 1.0;
                    sum = added(sum, inside ? samplePicture(u, v) : kWallpaperBackground);
                }
            }
            const Colour c = scaled(sum, 1.0 / (kSamples * kSamples));
            // Channels are clamped to [0, 1] and rounded to 0..255 before packing.
            line[screenX + x] = qRgb(static_cast<int>(std::lround(clamp01(c.r) * 255)),
                                     static_cast<int>(std::lround(clamp01(c.g) * 255)),
                                     static_cast<int>(std::lround(clamp01(c.b) * 255)));
        }
    }
    return image;
}

} // namespace tolvan
