#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>
#include <string>

namespace tolvan {

// A moment as the stored files count it: days since 30-12-1899, the fraction
// being the time of day.
using DayCount = double;

DayCount toDayCount(const QDateTime &moment);
QDateTime fromDayCount(DayCount days);

// The forced formats: dates "dd-mm-yyyy", times with ":" and hours without a
// leading zero ("9:05:00").
std::string formatDate(const QDate &date);
std::string formatTime(const QTime &time);

// Parses a date written day first with "-" (also "/" or "."), e.g. "14-12-2009" or
// "1-1-2009". Two-digit years count from 2000.
std::optional<QDate> parseDate(const std::string &text);
// Parses "H:MM:SS", "HH:MM:SS" or "H:MM".
std::optional<QTime> parseTime(const std::string &text);
// Parses a date, a blank and an optional time, day first.
std::optional<QDateTime> parseDateTime(const std::string &text);

} // namespace tolvan
