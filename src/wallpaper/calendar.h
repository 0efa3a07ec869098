#pragma once

#include "wallpaper/bitmap.h"
#include "wallpaper/calendar_names.h"
#include "core/settings_model.h"

#include <QDate>
#include <QFont>

namespace tolvan {

// The calendar overlay: a month grid of six weeks with a title, the short weekday names
// over the columns, the days outside the month in grey and a red frame around today,
// drawn with a black shadow under every text.
//
// Text is DejaVu Sans (the project's own copy of the face, loaded from
// /usr/share/fonts/truetype/dejavu so that the output does not depend on the machine's
// font settings), at 13 pixels on the wallpaper and 8 on the preview, regular weight, with
// anti-aliasing and blending off: every pixel is one of the five calendar colours or is
// left as it was, and the same input always gives the same pixels.
//
// A text hangs from its top-left corner with its baseline one em (the pixel size) below
// it: the calendar's layout is measured from that baseline. DejaVu's own ascent is a pixel shorter, which
// would lift the ascenders of the column heads onto the frame line beneath the title.
//
// Drawing text needs a QGuiApplication: callers must have created one (tests use the
// "offscreen" platform). Without one the drawing functions throw std::logic_error.

// The week start is options.weekStartText (UTF-8), compared with the long weekday names
// of `names`.
//
// Draws the calendar onto the composed wallpaper `canvas`, whose first monitor is
// `firstMonitorWidth` wide. Draws nothing when options.show is off.
void drawCalendar(Bitmap &canvas, int firstMonitorWidth, const QDate &today, const CalendarChoices &options,
                  const CalendarNames &names = calendarNames());

// Draws the preview's calendar onto the preview picture, the current picture already scaled
// to previewPictureSize(). Draws nothing when options.show is off.
void drawCalendarPreview(Bitmap &preview, const QDate &today, const CalendarChoices &options,
                         const CalendarNames &names = calendarNames());

// The calendar's font at `pixelSize` pixels.
QFont calendarFont(int pixelSize);

} // namespace tolvan
