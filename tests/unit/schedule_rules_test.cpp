/*
 * Tests the schedule's rules on given moments, so no clock or timer runs. planArming turns a unit
 * and the number typed for it into an interval and a next moment, written as datum and tijd texts
 * that readNextMoment must parse back into the same moment. planStartUp takes those stored texts
 * at start-up and says whether to change now, how much time is left, or whether the timer stays
 * off. The other tests cover the midnight refresh, the UpDown control's unit choice and the
 * defaults for stored settings.
 */
#include "schedule/schedule_rules.h"

#include "core/date_time.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvan {
namespace {

// Arguments run day, month, year, as in the stored datum. The moment has no time zone given, so it
// is local time; seconds and milliseconds default to 0.
QDateTime at(int day, int month, int year, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

TEST(ScheduleArmingTest, IntervalAndNextMomentPerUnit)
{
    struct Case {
        ChangeUnit unit;
        std::string number;
        QDateTime now;
        std::int64_t interval;
        std::string datum;
        std::string tijd;
    };
    // The interval is the kept number times the unit: 31 days is 31 × 86,400,000 = 2,678,400,000
    // ms, landing on 14-01-2010. Dates have two-digit day and month, times an unpadded hour, and
    // seconds carry over: 23:59:30 plus 59 minutes is 0:58:30 in the next year. 2010 has no 29
    // February, so 01:00 on 28-02 plus 23 hours lands on 01-03, while in 2012 the day after 28-02
    // is 29-02.
    const std::vector<Case> cases = {
        {ChangeUnit::Minutes, "5", at(14, 12, 2009, 10, 0), 300'000, "14-12-2009", "10:05:00"},
        {ChangeUnit::Hours, "1", at(14, 12, 2009, 23, 30), 3'600'000, "15-12-2009", "0:30:00"},
        {ChangeUnit::Days, "31", at(14, 12, 2009, 9, 5), 2'678'400'000, "14-01-2010", "9:05:00"},
        {ChangeUnit::Minutes, "59", at(31, 12, 2009, 23, 59, 30), 3'540'000, "01-01-2010", "0:58:30"},
        {ChangeUnit::Hours, "23", at(28, 2, 2010, 1, 0), 82'800'000, "01-03-2010", "0:00:00"},
        {ChangeUnit::Days, "1", at(28, 2, 2012, 12, 0, 59), 86'400'000, "29-02-2012", "12:00:59"},
        // Out of range numbers are kept inside the unit's range.
        {ChangeUnit::Minutes, "500", at(14, 12, 2009, 10, 0), 3'540'000, "14-12-2009", "10:59:00"},
        {ChangeUnit::Minutes, "1", at(14, 12, 2009, 10, 0), 300'000, "14-12-2009", "10:05:00"},
        {ChangeUnit::Days, "0", at(14, 12, 2009, 10, 0), 86'400'000, "15-12-2009", "10:00:00"},
        {ChangeUnit::Hours, " 2", at(14, 12, 2009, 10, 0), 7'200'000, "14-12-2009", "12:00:00"},
    };
    // Minutes are kept between 5 and 59: 500 gives 3,540,000 ms and 1 gives 300,000. Days go up
    // from 1, so 0 gives one day, and a leading space is accepted.
    for (const Case &c : cases) {
        const ArmingPlan plan = planArming(c.unit, c.number, c.now);
        // A case that fails to arm ends the test here, before its interval and moment are
        // compared.
        ASSERT_EQ(plan.status, ArmingStatus::Armed) << c.number;
        EXPECT_EQ(plan.intervalMs, c.interval) << c.number;
        EXPECT_EQ(plan.next.datum, c.datum) << c.number;
        EXPECT_EQ(plan.next.tijd, c.tijd) << c.number;
        // What is written reads back as the same moment.
        const auto back = readNextMoment(plan.next.datum, plan.next.tijd);
        ASSERT_TRUE(back.has_value());
        // The parsed moment must equal the planned one exactly, so the written texts lose nothing
        // of it.
        EXPECT_EQ(*back, plan.next.moment);
    }
}

TEST(ScheduleArmingTest, NotAutomaticAndBadNumbersArmNothing)
{
    const QDateTime now = at(14, 12, 2009, 10, 0);
    // NotAutomatic is Off whatever the number. With Minutes, a number that is empty, not a plain
    // integer, followed by a space or too big to parse is refused, not kept in range as 500 and "
    // 2" are.
    EXPECT_EQ(planArming(ChangeUnit::NotAutomatic, "5", now).status, ArmingStatus::Off);
    for (const char *text : {"", "abc", "5.5", "5 ", "1e3", "99999999999"})
        EXPECT_EQ(planArming(ChangeUnit::Minutes, text, now).status, ArmingStatus::InvalidNumber) << text;
}

TEST(ScheduleStartUpTest, DueOrRemainder)
{
    struct Case {
        const char *name;
        ChangeUnit unit;
        std::string datum;
        std::string tijd;
        QDateTime now;
        bool changeNow;
        bool timerOff;
        std::int64_t remainder;
    };
    // Five past ten on 14-12-2009, the start-up moment of most cases.
    const QDateTime five = at(14, 12, 2009, 10, 5);
    // The remainder is counted in whole seconds, rounded down: 10:20:00 less 10:05:00.400 is
    // 899,600 ms, given as 899,000. When under a second is left, as with 500 ms before 10:05:01,
    // the change is due now with remainder 0. Three days ahead is 259,200,000 ms, and 9:05:00 the
    // next day is 23 hours, 82,800,000 ms.
    const std::vector<Case> cases = {
        {"ahead", ChangeUnit::Minutes, "14-12-2009", "10:20:00", five, false, false, 900'000},
        {"ms cut", ChangeUnit::Minutes, "14-12-2009", "10:20:00", at(14, 12, 2009, 10, 5, 0, 400), false, false, 899'000},
        {"days ahead", ChangeUnit::Days, "17-12-2009", "10:05:00", five, false, false, 259'200'000},
        {"31 days ahead", ChangeUnit::Days, "14-01-2010", "10:05:00", five, false, false, 2'678'400'000},
        {"one-digit hour", ChangeUnit::Hours, "15-12-2009", "9:05:00", five, false, false, 82'800'000},
        {"exactly now", ChangeUnit::Minutes, "14-12-2009", "10:05:00", five, true, false, 0},
        {"under a second left", ChangeUnit::Minutes, "14-12-2009", "10:05:01", at(14, 12, 2009, 10, 5, 0, 500), true, false, 0},
        {"past", ChangeUnit::Hours, "14-12-2009", "9:00:00", five, true, false, 0},
        // The defaults 01-01-2010 00:00:00 lie in the past of any later start.
        {"no next section", ChangeUnit::Minutes, "", "", at(3, 5, 2024, 8, 0), true, false, 0},
        {"no next section just before", ChangeUnit::Minutes, "", "", at(31, 12, 2009, 23, 59), false, false, 60'000},
        {"default time", ChangeUnit::Minutes, "14-12-2009", "", five, true, false, 0},
        {"default date", ChangeUnit::Minutes, "", "23:00:00", at(3, 5, 2024, 8, 0), true, false, 0},
        {"unparsable date", ChangeUnit::Minutes, "garbage", "10:20:00", five, true, false, 0},
        {"impossible date", ChangeUnit::Minutes, "31-02-2010", "10:20:00", five, true, false, 0},
        {"unparsable time", ChangeUnit::Minutes, "14-12-2010", "ten", five, true, false, 0},
        {"not automatic ahead", ChangeUnit::NotAutomatic, "14-12-2009", "10:20:00", five, false, true, 0},
        {"not automatic past", ChangeUnit::NotAutomatic, "01-01-2000", "0:00:00", five, false, true, 0},
    };
    // Unparsable or impossible texts, such as 31-02-2010, give a change now. 31-12-2009 23:59 is
    // one minute before the 01-01-2010 default, hence 60,000. With NotAutomatic the timer is off
    // and nothing is due, whatever the stored moment.
    for (const Case &c : cases) {
        const StartUpPlan plan = planStartUp(c.unit, c.datum, c.tijd, c.now);
        EXPECT_EQ(plan.changeNow, c.changeNow) << c.name;
        EXPECT_EQ(plan.timerOff, c.timerOff) << c.name;
        EXPECT_EQ(plan.remainderMs, c.remainder) << c.name;
    }
}

// The refresh is due only with NotAutomatic, and only from 0:00:00.000 to 0:00:00.999. An invalid
// QTime is never due.
TEST(ScheduleMidnightTest, OnlyTheFirstSecondWithNotAutomatic)
{
    struct Case {
        QTime time;
        ChangeUnit unit;
        bool due;
    };
    const std::vector<Case> cases = {
        {QTime(0, 0, 0), ChangeUnit::NotAutomatic, true},
        {QTime(0, 0, 0, 999), ChangeUnit::NotAutomatic, true},
        {QTime(0, 0, 1), ChangeUnit::NotAutomatic, false},
        {QTime(23, 59, 59, 999), ChangeUnit::NotAutomatic, false},
        {QTime(12, 0, 0), ChangeUnit::NotAutomatic, false},
        {QTime(0, 0, 0), ChangeUnit::Minutes, false},
        {QTime(0, 0, 0), ChangeUnit::Hours, false},
        {QTime(0, 0, 0), ChangeUnit::Days, false},
        {QTime(), ChangeUnit::NotAutomatic, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(midnightRefreshDue(c.time, c.unit), c.due) << c.time.toString().toStdString();
}

// UpDown 1, 2 and 3 select Minutes, Hours and Days. arms is true only when that differs from the
// unit already selected, so choosing the current unit again arms nothing.
TEST(ScheduleUpDownTest, SelectsTheUnitAndArmsOnlyOnAChange)
{
    struct Case {
        int upDown;
        ChangeUnit selected;
        ChangeUnit select;
        bool arms;
    };
    const std::vector<Case> cases = {
        {1, ChangeUnit::Days, ChangeUnit::Minutes, true},
        {1, ChangeUnit::Minutes, ChangeUnit::Minutes, false},
        {2, ChangeUnit::Minutes, ChangeUnit::Hours, true},
        {2, ChangeUnit::Hours, ChangeUnit::Hours, false},
        {3, ChangeUnit::NotAutomatic, ChangeUnit::Days, true},
        {3, ChangeUnit::Days, ChangeUnit::Days, false},
    };
    for (const Case &c : cases) {
        const UpDownStep step = upDownChanging(c.upDown, c.selected);
        EXPECT_EQ(step.select, c.select) << "UpDown" << c.upDown;
        EXPECT_EQ(step.arms, c.arms) << "UpDown" << c.upDown;
    }
}

// Stored unit texts "1" to "4" map to Minutes, Hours, Days and NotAutomatic; anything else, empty
// included, falls back to Minutes.
TEST(ScheduleSettingsTest, StoredUnitAndNumberFallBackToDefaults)
{
    struct UnitCase {
        std::string text;
        ChangeUnit unit;
    };
    for (const UnitCase &c : std::vector<UnitCase>{{"1", ChangeUnit::Minutes},
                                                    {"2", ChangeUnit::Hours},
                                                    {"3", ChangeUnit::Days},
                                                    {"4", ChangeUnit::NotAutomatic},
                                                    {"0", ChangeUnit::Minutes},
                                                    {"5", ChangeUnit::Minutes},
                                                    {"", ChangeUnit::Minutes},
                                                    {"x", ChangeUnit::Minutes}})
        EXPECT_EQ(unitFromSetting(c.text), c.unit) << c.text;

    // Numbers are kept in the unit's range: Minutes 5 to 59, Hours up to 23 and Days up to 31. An
    // unparsable or empty text gives the unit's default, 5 for Minutes and 1 for Days.
    struct NumberCase {
        std::string text;
        ChangeUnit unit;
        int number;
    };
    for (const NumberCase &c : std::vector<NumberCase>{{"15", ChangeUnit::Minutes, 15},
                                                        {"15", ChangeUnit::Hours, 15},
                                                        {"15", ChangeUnit::Days, 15},
                                                        {"1", ChangeUnit::Minutes, 5},
                                                        {"60", ChangeUnit::Minutes, 59},
                                                        {"24", ChangeUnit::Hours, 23},
                                                        {"40", ChangeUnit::Days, 31},
                                                        {"zz", ChangeUnit::Minutes, 5},
                                                        {"", ChangeUnit::Days, 1}})
        EXPECT_EQ(numberFromSetting(c.text, c.unit), c.number) << c.text;
}

} // namespace
} // namespace tolvan
