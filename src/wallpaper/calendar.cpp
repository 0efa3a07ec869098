/*
 * Draws a month calendar into a corner of a wallpaper Bitmap or its preview. drawCalendar and
 * drawCalendarPreview pick an origin and a layout and pass them to drawAt. drawAt copies the part
 * of the bitmap right of and below the origin, up to 400 by 200 pixels, into a QImage through
 * PaintArea. CalendarPainter then draws on it the title, weekday names, 42 day numbers, frames and
 * the today mark, with shadows, in an unantialiased font. The area is copied back afterwards. A
 * QGuiApplication must exist before any of this runs.
 */
#include "wallpaper/calendar.h"

#include "wallpaper/calendar_layout.h"

#include <QColor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace tolvan {

namespace {

// Black shadows, white text, grey for the cells the grid marks grey, silver frames and a red frame
// around today.
const QColor kShadow(0, 0, 0);
const QColor kText(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kRed(255, 0, 0);

// The drawing stays within this distance right of and below the origin, with room for
// long month names in the title.
constexpr int kReachX = 400;
constexpr int kReachY = 200;

QString calendarFontFamily()
{
    // Registered once per process; if the font file cannot be loaded or names no family, the
    // family name alone is used.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first();
    }();
    return family;
}

// The part of a Bitmap the calendar touches, painted as a QImage and written back.
class PaintArea {
public:
    // Clips the rectangle to the bitmap: origin x -50 gives left 0 and right 350.
    PaintArea(Bitmap &bitmap, int left, int top, int right, int bottom)
        : bitmap_(bitmap), left_(std::max(left, 0)), top_(std::max(top, 0)),
          right_(std::min(right, bitmap.width())), bottom_(std::min(bottom, bitmap.height()))
    {
        // An area wholly outside the bitmap keeps a null image; drawAt returns before painting or
        // writing back.
        if (isEmpty())
            return;
        image_ = QImage(right_ - left_, bottom_ - top_, QImage::Format_RGB32);
        for (int y = top_; y < bottom_; ++y) {
            const std::uint8_t *in = bitmap_.row(y) + static_cast<std::size_t>(left_) * 3;
            // Format_RGB32 scan lines hold one QRgb per pixel, so the BGR bytes are reordered into
            // it.
            auto *out = reinterpret_cast<QRgb *>(image_.scanLine(y - top_));
            for (int x = left_; x < right_; ++x, in += 3)
                *out++ = qRgb(in[2], in[1], in[0]);
        }
    }

    bool isEmpty() const { return left_ >= right_ || top_ >= bottom_; }
    QImage &image() { return image_; }
    QPoint offset() const { return {left_, top_}; }

    // Only red, green and blue are copied back; drawAt's inner scope ends the QPainter before this
    // runs.
    void writeBack()
    {
        for (int y = top_; y < bottom_; ++y) {
            std::uint8_t *out = bitmap_.row(y) + static_cast<std::size_t>(left_) * 3;
            const auto *in = reinterpret_cast<const QRgb *>(image_.constScanLine(y - top_));
            for (int x = left_; x < right_; ++x, out += 3, ++in) {
                out[0] = static_cast<std::uint8_t>(qBlue(*in));
                out[1] = static_cast<std::uint8_t>(qGreen(*in));
                out[2] = static_cast<std::uint8_t>(qRed(*in));
            }
        }
    }

private:
    Bitmap &bitmap_;
    int left_;
    int top_;
    int right_;
    int bottom_;
    QImage image_;
};

class CalendarPainter {
public:
    // drawText places text by its baseline, so text() moves it down by the font's pixel size to
    // treat y as the top.
    CalendarPainter(QPainter &painter, const CalendarLayout &layout, QPoint origin)
        : painter_(painter), layout_(layout), origin_(origin), baseline_(layout.fontPixelSize)
    {
    }

    // A one-pixel outline over the columns left..right-1 and rows top..bottom-1.
    void frame(const Rect &r, int dx, int dy, const QColor &colour)
    {
        const int left = origin_.x() + r.left + dx;
        const int top = origin_.y() + r.top + dy;
        const int width = r.width();
        const int height = r.height();
        // Four one-pixel strips: a 10 by 5 rectangle at (0, 0) covers rows 0 and 4 and columns 0
        // and 9.
        painter_.fillRect(QRect(left, top, width, 1), colour);
        painter_.fillRect(QRect(left, top + height - 1, width, 1), colour);
        painter_.fillRect(QRect(left, top, 1, height), colour);
        painter_.fillRect(QRect(left + width - 1, top, 1, height), colour);
    }

    // Text whose top-left corner is at (x, y) from the origin.
    void text(int x, int y, const QString &value, const QColor &colour)
    {
        painter_.setPen(colour);
        painter_.drawText(QPoint(origin_.x() + x, origin_.y() + y + baseline_), value);
    }

    // Black text at (x + i, y + j) for i, j = 1, 2.
    void shadow(int x, int y, const QString &value)
    {
        // A 2 by 2 block of black copies, drawn before the white text so the text stays on top.
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 2; ++j)
                text(x + i, y + j, value, kShadow);
    }

    void draw(const QDate &today, const CalendarChoices &options, const CalendarNames &names)
    {
        const QString title = calendarTitle(today, options, names);
        if (!title.isEmpty()) {
            if (options.showBorder)
                frame(layout_.titleFrame, 0, 0, kSilver);
            shadow(layout_.titleShadow.x(), layout_.titleShadow.y(), title);
        }
        text(layout_.title.x(), layout_.title.y(), title, kText);

        if (options.showBorder) {
            frame(layout_.dayNameFrame, 0, 0, kSilver);
            frame(layout_.gridFrame, 0, 0, kSilver);
        }

        // Six weeks of seven days, in the order the week start text gives.
        const CalendarGrid grid = calendarGrid(today, QString::fromStdString(options.weekStartText), names);
        for (int n = 0; n < 42; ++n) {
            const CalendarCell &cell = grid[static_cast<std::size_t>(n)];
            // Rows and columns start at 1, so cell n = 8 lands at two column pitches and two row
            // pitches from the origin.
            const int r = n / 7 + 1;
            const int c = n % 7 + 1;
            const int x = layout_.columnPitch * c;
            const int y = layout_.rowPitch * r;
            // Weekday names come from the first row's dates.
            if (r == 1) {
                const QString dayName = names.shortWeekday(cell.date);
                shadow(x, layout_.dayNameShadowTop, dayName);
                text(x + 1, layout_.dayNameTop, dayName, kText);
            }
            // Day numbers are two digits wide: 7 becomes "07".
            const QString number = QString::number(cell.date.day()).rightJustified(2, u'0');
            shadow(x, y + layout_.dayNumberShadowTop, number);
            text(x + 1, y + layout_.dayNumberTop, number, cell.grey ? kGrey : kText);
            // The today frame is shifted by the cell's offset.
            if (options.showToday && cell.today)
                frame(layout_.todayFrame, x, y, kRed);
        }
    }

private:
    QPainter &painter_;
    const CalendarLayout &layout_;
    QPoint origin_;
    int baseline_;
};

void drawAt(Bitmap &bitmap, QPoint origin, const CalendarLayout &layout, const QDate &today,
            const CalendarChoices &options, const CalendarNames &names)
{
    // Text cannot be drawn in a program without a QGuiApplication; the exception names the
    // condition for the developer who called it so.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        throw std::logic_error("qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr");
    // kReachX and kReachY bound the area, clipped to the bitmap.
    PaintArea area(bitmap, origin.x(), origin.y(), origin.x() + kReachX, origin.y() + kReachY);
    if (area.isEmpty())
        return;
    {
        // Scoped so that painting ends before writeBack copies the image.
        QPainter painter(&area.image());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setFont(calendarFont(layout.fontPixelSize));
        // Drawing uses bitmap coordinates; with origin (1500, 20) the translation maps bitmap x
        // 1500 to image x 0.
        painter.translate(-area.offset());
        CalendarPainter(painter, layout, origin).draw(today, options, names);
    }
    area.writeBack();
}

} // namespace

QFont calendarFont(int pixelSize)
{
    QFont font(calendarFontFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    // No antialiasing and full hinting keep the glyphs in whole pixels, as the painter's render
    // hints do.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void drawCalendar(Bitmap &canvas, int firstMonitorWidth, const QDate &today, const CalendarChoices &options,
                  const CalendarNames &names)
{
    // A hidden calendar or an empty canvas leaves the bitmap untouched.
    if (!options.show || canvas.isEmpty())
        return;
    // The origin depends on the chosen corner, whether the left monitor is used, the canvas size
    // and the first monitor's width.
    const QPoint origin =
        calendarOrigin(options.corner, options.leftMonitor, canvas.width(), canvas.height(), firstMonitorWidth);
    drawAt(canvas, origin, kWallpaperCalendar, today, options, names);
}

void drawCalendarPreview(Bitmap &preview, const QDate &today, const CalendarChoices &options,
                         const CalendarNames &names)
{
    if (!options.show || preview.isEmpty())
        return;
    // The preview uses its own layout and an origin that depends only on the corner and the
    // preview's height.
    drawAt(preview, previewCalendarOrigin(options.corner, preview.height()), kPreviewCalendar, today, options, names);
}

} // namespace tolvan
