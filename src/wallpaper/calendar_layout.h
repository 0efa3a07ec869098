#pragma once

#include "wallpaper/calendar_names.h"
#include "core/settings_model.h"
#include "wallpaper/placement.h"

#include <QDate>
#include <QPoint>
#include <QString>

#include <array>

namespace tolvan {

// One of the 42 cells of the month grid (six weeks of seven days, row by row).
struct CalendarCell {
    QDate date;
    bool grey = false;  // outside the month
    bool today = false; // today's day number, in the month
};

using CalendarGrid = std::array<CalendarCell, 42>;

// The grid for `today`. It begins on the latest day on or before the first of the month whose
// full weekday name equals `weekStart`; when no weekday has that name it begins on the first.
// A cell is grey in row 1 with a day above 7 and in rows 5 and 6 with a day below 15.
CalendarGrid calendarGrid(const QDate &today, const QString &weekStart, const CalendarNames &names);

// The title: the month's full name, " / " and the year when both are on; either alone;
// empty when both are off.
QString calendarTitle(const QDate &today, const CalendarChoices &options, const CalendarNames &names);

// The positions of the calendar's parts relative to its origin (X, Y), for the wallpaper
// and for the preview. Cells count rows r and columns c from 1. Text positions are the
// top-left corner of the text.
struct CalendarLayout {
    int fontPixelSize;
    int columnPitch;
    int rowPitch;
    Rect titleFrame;
    QPoint titleShadow;     // + (i, j) for i, j = 1, 2
    QPoint title;
    Rect dayNameFrame;
    Rect gridFrame;
    int dayNameShadowTop;   // (X + pitch * c + i, Y + this + j)
    int dayNameTop;         // (X + pitch * c + 1, Y + this)
    int dayNumberShadowTop; // (X + pitch * c + i, Y + rowPitch * r + this + j)
    int dayNumberTop;       // (X + pitch * c + 1, Y + rowPitch * r + this)
    Rect todayFrame;        // translated by (pitch * c, rowPitch * r)
};

// The wallpaper's calendar: 13-pixel text, 21 pixels a column and 20 a row.
inline constexpr CalendarLayout kWallpaperCalendar{
    13, 21, 20, {10, 4, 175, 25}, {22, 4}, {23, 5}, {10, 26, 175, 42}, {10, 44, 175, 178}, 24, 25, 26, 27,
    {-1, 26, 18, 43}};

// The preview's calendar: 8-pixel text, 11 pixels a column and 10 a row.
inline constexpr CalendarLayout kPreviewCalendar{
    8, 11, 10, {10, 6, 90, 15}, {12, 4}, {13, 5}, {10, 16, 90, 26}, {10, 28, 90, 88}, 14, 15, 16, 17,
    {1, 17, 12, 27}};

// The calendar's origin on a wallpaper of `width` x `height` whose first monitor is
// `firstMonitorWidth` wide, on the left monitor ("Links") or the right one ("Rechts").
// Without a second monitor on the canvas (width not above the first monitor's) "Rechts"
// counts as "Links", so the calendar stays on the picture.
QPoint calendarOrigin(CalendarCorner corner, bool leftMonitor, int width, int height, int firstMonitorWidth);

// The calendar's origin on the preview picture of height `previewHeight`.
QPoint previewCalendarOrigin(CalendarCorner corner, int previewHeight);

// The size of the preview picture: 393 wide and round(393 x height / width) high.
Size previewPictureSize(int pictureWidth, int pictureHeight);

} // namespace tolvan
