#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace tolvan {

// The calendar's names, all from one locale so that the week-start list and the calendar
// agree: on a Dutch system "maandag", "ma" and "december".
struct CalendarNames {
    QStringList longWeekdays;  // Sunday to Saturday: the week-start list's items
    QStringList shortWeekdays; // Sunday to Saturday: the column heads
    QStringList months;        // January to December, full names

    QString longWeekday(const QDate &date) const;
    QString shortWeekday(const QDate &date) const;
    QString month(const QDate &date) const;
};

// The names of `locale`, by default the system's regional settings.
CalendarNames calendarNames(const QLocale &locale = QLocale::system());

} // namespace tolvan
