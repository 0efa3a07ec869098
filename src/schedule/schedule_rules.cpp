/*
 * Pure scheduling arithmetic for the wallpaper change. It turns Settings texts into a unit and a
 * count, computes the next change moment and the real-time countdown to it, and decides at
 * start-up whether a change is due. Every function works only on the values passed in, including
 * now, and keeps no state.
 */
#include "schedule/schedule_rules.h"

#include "core/date_time.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace tolvan {

namespace {

constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kHourMs = 3'600'000;
constexpr std::int64_t kDayMs = 86'400'000;

const char *const kDefaultDatum = "01-01-2010";
const char *const kDefaultTijd = "00:00:00";

} // namespace

UnitRange unitRange(ChangeUnit unit)
{
    switch (unit) {
    case ChangeUnit::Minutes:
        // The third value is the form default: 5 for minutes, 1 for hours and days; Niet
        // Automatisch falls through to an all-zero range.
        return {kMinutesRange.minimum, kMinutesRange.maximum, 5};
    case ChangeUnit::Hours:
        return {kHoursRange.minimum, kHoursRange.maximum, 1};
    case ChangeUnit::Days:
        return {kDaysRange.minimum, kDaysRange.maximum, 1};
    case ChangeUnit::NotAutomatic:
        break;
    }
    return {};
}

std::int64_t unitPeriodMs(ChangeUnit unit)
{
    switch (unit) {
    case ChangeUnit::Minutes:
        return kMinuteMs;
    case ChangeUnit::Hours:
        return kHourMs;
    case ChangeUnit::Days:
        return kDayMs;
    case ChangeUnit::NotAutomatic:
        break;
    }
    return 0;
}

std::optional<int> parseWholeNumber(const std::string &text)
{
    std::string_view view(text);
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t'))
        view.remove_prefix(1);
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    if (view.empty())
        return std::nullopt;
    int value = 0;
    const char *end = view.data() + view.size();
    // from_chars also reads a leading minus, so negative numbers pass and are left to the callers'
    // clamps; trailing blanks, other characters and numbers too large for int give nothing: " +12"
    // gives 12, while "12 " and "12a" give nothing.
    const auto [next, error] = std::from_chars(view.data(), end, value);
    if (error != std::errc() || next != end)
        return std::nullopt;
    return value;
}

ChangeUnit unitFromSetting(const std::string &wisseling)
{
    const std::optional<int> value = parseWholeNumber(wisseling);
    if (!value || *value < 1 || *value > 4)
        return ChangeUnit::Minutes;
    // The setting's number is used as the enum value itself.
    return static_cast<ChangeUnit>(*value);
}

int numberFromSetting(const std::string &frequentie, ChangeUnit unit)
{
    const UnitRange range = unitRange(unit);
    const std::optional<int> value = parseWholeNumber(frequentie);
    if (!value)
        return range.formDefault;
    // With hours, "90" gives 23 and "abc" gives the form default 1.
    return std::clamp(*value, range.minimum, range.maximum);
}

NextMoment makeNextMoment(const QDateTime &moment)
{
    return {moment, formatDate(moment.date()), formatTime(moment.time())};
}

QDateTime addUnits(const QDateTime &now, ChangeUnit unit, int number)
{
    // addDays keeps the time of day, so a day across a clock change is not 24 hours; minutes and
    // hours add a fixed number of milliseconds.
    if (unit == ChangeUnit::Days)
        return now.addDays(number);
    return now.addMSecs(static_cast<qint64>(number) * unitPeriodMs(unit));
}

ArmingPlan planArming(ChangeUnit unit, const std::string &numberText, const QDateTime &now)
{
    ArmingPlan plan;
    if (unit == ChangeUnit::NotAutomatic)
        return plan;
    const std::optional<int> number = parseWholeNumber(numberText);
    if (!number) {
        plan.status = ArmingStatus::InvalidNumber;
        return plan;
    }
    const UnitRange range = unitRange(unit);
    plan.status = ArmingStatus::Armed;
    // Clamping before both uses keeps intervalMs and the stored moment on the same number: "90"
    // with hours arms for 23 hours.
    plan.number = std::clamp(*number, range.minimum, range.maximum);
    plan.next = makeNextMoment(addUnits(now, unit, plan.number));
    // Real time to the next moment: N units, or across a clock change the time to
    // the same time of day N days on.
    plan.intervalMs = now.msecsTo(plan.next.moment);
    return plan;
}

std::optional<QDateTime> readNextMoment(const std::string &datum, const std::string &tijd)
{
    const std::string date = datum.empty() ? std::string(kDefaultDatum) : datum;
    const std::string time = tijd.empty() ? std::string(kDefaultTijd) : tijd;
    return parseDateTime(date + ' ' + time);
}

StartUpPlan planStartUp(ChangeUnit unit, const std::string &datum, const std::string &tijd, const QDateTime &now)
{
    StartUpPlan plan;
    if (unit == ChangeUnit::NotAutomatic) {
        plan.timerOff = true;
        return plan;
    }
    const std::optional<QDateTime> next = readNextMoment(datum, tijd);
    if (!next) {
        plan.changeNow = true;
        return plan;
    }
    // Truncates toward zero to whole seconds: 1 999 ms left gives 1 000, while 999 ms or any past
    // moment gives 0 and so a change now.
    const qint64 remainder = now.msecsTo(*next) / 1000 * 1000;
    if (remainder <= 0)
        plan.changeNow = true;
    else
        plan.remainderMs = remainder;
    return plan;
}

bool midnightRefreshDue(const QTime &localTime, ChangeUnit selected)
{
    // Milliseconds are ignored, so the whole first second of the day matches.
    return selected == ChangeUnit::NotAutomatic && localTime.isValid() && localTime.hour() == 0
        && localTime.minute() == 0 && localTime.second() == 0;
}

UpDownStep upDownChanging(int upDown, ChangeUnit selected)
{
    UpDownStep step;
    switch (upDown) {
    case 2:
        step.select = ChangeUnit::Hours;
        break;
    case 3:
        step.select = ChangeUnit::Days;
        break;
    // Any value other than 2 or 3 selects minutes.
    default:
        step.select = ChangeUnit::Minutes;
        break;
    }
    // Stepping within the unit that is already selected does not arm.
    step.arms = step.select != selected;
    return step;
}

} // namespace tolvan
