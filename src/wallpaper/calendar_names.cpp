#include "wallpaper/calendar_names.h"

namespace tolvan {

namespace {

// Index 0..6 from Sunday to Saturday; Qt counts 1 (Monday) to 7 (Sunday).
qsizetype sundayFirstIndex(const QDate &date) { return date.dayOfWeek() % 7; }

} // namespace

QString CalendarNames::longWeekday(const QDate &date) const { return longWeekdays.value(sundayFirstIndex(date)); }

QString CalendarNames::shortWeekday(const QDate &date) const { return shortWeekdays.value(sundayFirstIndex(date)); }

QString CalendarNames::month(const QDate &date) const { return months.value(date.month() - 1); }

CalendarNames calendarNames(const QLocale &locale)
{
    CalendarNames names;
    for (int i = 0; i < 7; ++i) {
        const int qtDay = i == 0 ? 7 : i;
        names.longWeekdays << locale.dayName(qtDay, QLocale::LongFormat);
        // A column is two digits wide: longer abbreviations ("Mon", "So.") keep their
        // first two letters, as Dutch ones ("ma") have anyway.
        names.shortWeekdays << locale.dayName(qtDay, QLocale::ShortFormat).left(2);
    }
    for (int month = 1; month <= 12; ++month)
        names.months << locale.monthName(month, QLocale::LongFormat);
    return names;
}

} // namespace tolvan
