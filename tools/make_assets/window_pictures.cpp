/*
 * Paints the title-bar pictures of the borderless window: the title picture on the left, a narrow
 * strip to stretch, the background behind the close button, and the three window buttons in three
 * looks. Every picture is kStripHeight rows high and starts from a vertical gradient drawn by
 * paintStripBackground, with a lighter top line and a black bottom line. newStrip makes an RGB32
 * image of a given width filled with the dark gradient. Outer corners are cut by setting
 * kSeeThrough pixels outside a quarter circle of kCornerRadius; this happens on the title
 * picture's left and on the close background's right. Text is drawn with the stroke font.
 */
#include "window_pictures.h"

#include "mascot.h"
#include "stroke_font.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace tolvan {

namespace {

constexpr int kStripHeight = 28;
constexpr int kCornerRadius = 6;
const QColor kSeeThrough(0xff, 0x00, 0xff);

// The dark strip behind everything in the title bar.
void paintStripBackground(QImage &image, const QColor &top, const QColor &bottom)
{
    QPainter painter(&image);
    // The gradient spans the strip height whatever the image height; every image here is exactly
    // that high.
    QLinearGradient fill(0, 0, 0, kStripHeight);
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    painter.fillRect(image.rect(), fill);
    // lighter(135) raises the top colour's brightness by 35% for the highlight line.
    painter.setPen(top.lighter(135));
    painter.drawLine(0, 0, image.width() - 1, 0);
    painter.setPen(QColor(0, 0, 0));
    painter.drawLine(0, kStripHeight - 1, image.width() - 1, kStripHeight - 1);
}

void paintDarkStrip(QImage &image)
{
    paintStripBackground(image, QColor(0x33, 0x37, 0x3e), QColor(0x0b, 0x0c, 0x0e));
}

// Makes the pixels outside a rounded corner see-through, with a hard edge so that no
// blended pixel keeps a pink tint. cornerX is 0 (left) or the image's width (right).
void cutCorner(QImage &image, bool right)
{
    for (int y = 0; y < kCornerRadius; ++y) {
        for (int i = 0; i < kCornerRadius; ++i) {
            const double dx = kCornerRadius - (i + 0.5);
            const double dy = kCornerRadius - (y + 0.5);
            // A pixel is cut when its centre lies outside the circle around (6, 6): in the top
            // row, pixels 0 to 3 are cut (pixel 3 gives 2.5² + 5.5² = 36.5 > 36) and pixel 4 is
            // kept (32.5).
            if (dx * dx + dy * dy > kCornerRadius * kCornerRadius) {
                const int x = right ? image.width() - 1 - i : i;
                // Pixels are set directly with no blending, so the edge stays hard.
                image.setPixelColor(x, y, kSeeThrough);
            }
        }
    }
}

QImage newStrip(int width)
{
    // RGB32 has no alpha, so see-through areas can only be marked by the key colour.
    QImage image(width, kStripHeight, QImage::Format_RGB32);
    paintDarkStrip(image);
    return image;
}

} // namespace

QImage paintTitlePicture()
{
    QImage image = newStrip(227);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawDogHead(painter, QRectF(6, 1, 26, 26), false);

    painter.setPen(QPen(QColor(0xff, 0xff, 0xff), 1.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    drawStrokeText(painter, QPointF(39, 6.5), 1.35, QStringLiteral("Tolvan"));
    // Right edge of the name in pixels: 39 + 42 × 1.35 = 95.7.
    const double nameEnd = 39 + strokeTextWidth(QStringLiteral("Tolvan")) * 1.35;

    painter.setPen(QPen(QColor(0x9a, 0xa3, 0xb0), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The subtitle starts at round(104.7) = 105. At scale 0.7 its baseline falls at 12.6 + 7 =
    // 19.6, close to the name's 6.5 + 13.5 = 20.
    drawStrokeText(painter, QPointF(std::round(nameEnd + 9), 12.6), 0.7, QStringLiteral("Vorne-Software"));
    // The painter is ended before the corner pixels are written directly into the image.
    painter.end();
    cutCorner(image, false);
    return image;
}

QImage paintTitleStrip()
{
    return newStrip(3);
}

QImage paintCloseBackground()
{
    QImage image = newStrip(51);
    cutCorner(image, true);
    return image;
}

QImage paintWindowButton(WindowButton button, ButtonLook look)
{
    // Minimise is 26 pixels wide, maximise 25 and close 41.
    const int width = button == WindowButton::Minimise ? 26 : (button == WindowButton::Maximise ? 25 : 41);
    QImage image(width, kStripHeight, QImage::Format_RGB32);
    const bool close = button == WindowButton::Close;
    switch (look) {
    case ButtonLook::Normal:
        paintDarkStrip(image);
        break;
    case ButtonLook::Hovered:
        if (close)
            paintStripBackground(image, QColor(0xf5, 0x6a, 0x3c), QColor(0xd2, 0x3c, 0x14));
        else
            paintStripBackground(image, QColor(0x3d, 0x8b, 0xee), QColor(0x1a, 0x5c, 0xc0));
        break;
    case ButtonLook::Pressed:
        if (close)
            paintStripBackground(image, QColor(0xb8, 0x34, 0x10), QColor(0xd8, 0x4a, 0x22));
        else
            paintStripBackground(image, QColor(0x14, 0x4a, 0x9e), QColor(0x22, 0x6a, 0xd0));
        break;
    }

    QPainter painter(&image);
    // A pressed button moves its symbol one pixel right and down.
    const int offset = look == ButtonLook::Pressed ? 1 : 0;
    // For close, the centre is (20, 14), or (21, 15) when pressed.
    const int cx = width / 2 + offset;
    const int cy = kStripHeight / 2 + offset;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    switch (button) {
    case WindowButton::Minimise:
        // A 10 by 2 bar sitting 3 rows below the centre.
        painter.drawRect(cx - 5, cy + 3, 10, 2);
        break;
    case WindowButton::Maximise:
        painter.drawRect(cx - 5, cy - 5, 10, 2);  // heavier top edge
        // The sides run from cy-3 to cy+4 and meet the 1-row bottom edge at cy+4, closing a 10 by
        // 10 box.
        painter.drawRect(cx - 5, cy - 3, 1, 8);
        painter.drawRect(cx + 4, cy - 3, 1, 8);
        painter.drawRect(cx - 5, cy + 4, 10, 1);
        break;
    case WindowButton::Close: {
        // Only the diagonal cross is antialiased; the rectangles above are drawn on whole pixels
        // without it.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::FlatCap));
        const double half = 4.5;
        const QPointF centre(cx, cy);
        // Each stroke runs 4.5 pixels each way from the centre, making a 9-pixel cross.
        painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
        painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
        break;
    }
    }
    painter.end();
    return image;
}

} // namespace tolvan
