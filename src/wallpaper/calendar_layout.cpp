/*
 * Turns a date and the calendar choices into the 42 dated cells of the month grid, the title and
 * the calendar's origin on the wallpaper or preview, and works out the preview picture's size.
 * calendarGrid steps back from the first of the month to the chosen week start. Each cell's grey
 * and today flags then follow from its row and day number alone.
 */
#include "wallpaper/calendar_layout.h"

#include "core/arithmetic.h"

namespace tolvan {

namespace {

constexpr int kPreviewWidth = 393;

bool isLeft(CalendarCorner corner)
{
    return corner == CalendarCorner::TopLeft || corner == CalendarCorner::BottomLeft;
}

bool isTop(CalendarCorner corner)
{
    return corner == CalendarCorner::TopLeft || corner == CalendarCorner::TopRight;
}

} // namespace

CalendarGrid calendarGrid(const QDate &today, const QString &weekStart, const CalendarNames &names)
{
    const int d = today.day();
    const QDate first = today.addDays(-(d - 1));
    int shift = 0;
    // k runs up to 6 and the last match wins, so shift is the number of days back to the
    // week-start weekday: a month starting on Wednesday with Monday as week start gives shift 2.
    for (int k = 0; k <= 6; ++k)
        if (names.longWeekday(first.addDays(-k)) == weekStart)
            shift = k;

    CalendarGrid grid;
    for (int n = 0; n < 42; ++n) {
        CalendarCell &cell = grid[static_cast<std::size_t>(n)];
        cell.date = first.addDays(n - shift);
        const int row = n / 7 + 1;
        const int day = cell.date.day();
        // Row 1 holds at most days 1 to 7 of this month, so a higher day there is last month's.
        // Row 5 starts on day 23 or later, so a day below 15 in rows 5 and 6 is next month's.
        cell.grey = (row == 1 && day > 7) || (row >= 5 && day < 15);
        // The grey check keeps the same day number in a neighbouring month from getting the today
        // frame.
        cell.today = day == d && !cell.grey;
    }
    return grid;
}

QString calendarTitle(const QDate &today, const CalendarChoices &options, const CalendarNames &names)
{
    // The year is padded to four digits, so 987 reads "0987".
    const QString year = QString::number(today.year()).rightJustified(4, u'0');
    if (options.showMonth && options.showYear)
        return names.month(today) + QStringLiteral(" / ") + year;
    if (options.showMonth)
        return names.month(today);
    if (options.showYear)
        return year;
    return {};
}

QPoint calendarOrigin(CalendarCorner corner, bool leftMonitor, int width, int height, int firstMonitorWidth)
{
    // Example: width 3840, first monitor 1920 and the right monitor chosen put a right corner at x
    // = 3840 - 210 = 3630.
    const bool right = !leftMonitor && width > firstMonitorWidth;
    const int y = isTop(corner) ? 25 : height - 220;
    if (isLeft(corner))
        return {right ? firstMonitorWidth + 55 : 55, y};
    return {right ? width - 210 : firstMonitorWidth - 210, y};
}

QPoint previewCalendarOrigin(CalendarCorner corner, int previewHeight)
{
    return {isLeft(corner) ? 0 : 295, isTop(corner) ? 5 : previewHeight - 110};
}

Size previewPictureSize(int pictureWidth, int pictureHeight)
{
    // A width of zero or less returns an empty size instead of dividing by zero.
    if (pictureWidth <= 0)
        return {};
    // Example: 1920 x 1080 gives 393 * 1080 / 1920 = 221.0625, which rounds to 221.
    const long double height = static_cast<long double>(kPreviewWidth) * pictureHeight / pictureWidth;
    return {kPreviewWidth, static_cast<int>(bankersRound(height))};
}

} // namespace tolvan
