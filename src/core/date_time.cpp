/*
 * Converts between Qt date-times and the day counts the stored files use, and writes and reads the
 * fixed day-first date and colon time formats. Reading runs through splitNumbers, which turns text
 * into short numbers parted by given characters. parseDate, parseTime and parseDateTime then check
 * how many numbers came and let QDate and QTime reject impossible values.
 */
#include "core/date_time.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace tolvan {

namespace {

// Day zero of DayCount: toDayCount counts whole days from here, so 31-12-1899 at midnight is 1.0.
const QDate kEpoch(1899, 12, 30);
constexpr qint64 kMillisecondsPerDay = 86'400'000;

// Splits "a<sep>b<sep>c" into numbers; any other character fails.
std::optional<std::vector<int>> splitNumbers(const std::string &text, const std::string &separators)
{
    std::vector<int> numbers;
    std::size_t pos = 0;
    while (true) {
        int value = 0;
        const char *begin = text.data() + pos;
        const char *end = text.data() + text.size();
        const auto [next, error] = std::from_chars(begin, end, value);
        // A number longer than four characters fails, which also keeps every value well inside
        // int.
        if (error != std::errc() || next == begin || next - begin > 4)
            return std::nullopt;
        numbers.push_back(value);
        pos = static_cast<std::size_t>(next - text.data());
        if (pos == text.size())
            return numbers;
        // After each number comes either the end of the text or one separator followed by another
        // number, so "1-2-" fails.
        if (separators.find(text[pos]) == std::string::npos)
            return std::nullopt;
        ++pos;
    }
}

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

DayCount toDayCount(const QDateTime &moment)
{
    const qint64 days = kEpoch.daysTo(moment.date());
    const qint64 ms = moment.time().msecsSinceStartOfDay();
    // For example, 1-1-1900 at 12:00 gives 2 days plus 43,200,000 / 86,400,000, so 2.5.
    return static_cast<double>(days) + static_cast<double>(ms) / static_cast<double>(kMillisecondsPerDay);
}

QDateTime fromDayCount(DayCount days)
{
    // floor keeps the fraction positive before the epoch: -0.25 gives whole -1 and 18:00 on
    // 29-12-1899.
    const double whole = std::floor(days);
    auto ms = static_cast<qint64>(std::llround((days - whole) * static_cast<double>(kMillisecondsPerDay)));
    QDate date = kEpoch.addDays(static_cast<qint64>(whole));
    // Rounding to the millisecond can reach a full day, as with 2.9999999999, so that day is
    // carried into the date.
    if (ms >= kMillisecondsPerDay) {
        date = date.addDays(1);
        ms -= kMillisecondsPerDay;
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

std::string formatDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd-MM-yyyy")).toStdString();
}

std::string formatTime(const QTime &time)
{
    return time.toString(QStringLiteral("H:mm:ss")).toStdString();
}

std::optional<QDate> parseDate(const std::string &text)
{
    const auto numbers = splitNumbers(trimmed(text), "-/.");
    if (!numbers || numbers->size() != 3)
        return std::nullopt;
    // The order is day, month, year, and "1-1-09" becomes 1-1-2009.
    int year = (*numbers)[2];
    if (year < 100)
        year += 2000;
    const QDate date(year, (*numbers)[1], (*numbers)[0]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> parseTime(const std::string &text)
{
    const auto numbers = splitNumbers(trimmed(text), ":");
    if (!numbers || numbers->size() < 2 || numbers->size() > 3)
        return std::nullopt;
    // A missing seconds part counts as 0, so "9:05" gives 09:05:00.
    const QTime time((*numbers)[0], (*numbers)[1], numbers->size() == 3 ? (*numbers)[2] : 0);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QDateTime> parseDateTime(const std::string &text)
{
    const std::string clean = trimmed(text);
    // Only a space, not a tab, parts the date from the time, and a date without a time is taken as
    // midnight.
    const auto blank = clean.find(' ');
    const auto date = parseDate(clean.substr(0, blank));
    if (!date)
        return std::nullopt;
    if (blank == std::string::npos)
        return QDateTime(*date, QTime(0, 0));
    const std::string rest = trimmed(clean.substr(blank + 1));
    if (rest.empty())
        return QDateTime(*date, QTime(0, 0));
    const auto time = parseTime(rest);
    if (!time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

} // namespace tolvan
