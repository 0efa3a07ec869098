/*
 * Tests ChangeSchedule against a ManualClock fixed at 23:30 on 14 December 2009, with the
 * next-moment writer replaced by a lambda that records each NextMoment and returns the fixture's
 * writable flag. Arming through RadioButton6Click or armAfterStartUpChange takes the next moment
 * from the clock, hands it to the writer and starts Timer1 with the period. startUpPlan and
 * countRemainder resume a saved moment without writing. The changeDue signal fires once the clock
 * reaches the deadline, and only a handler that arms again moves the written moment on.
 */
#include "schedule/change_schedule.h"

#include "unit/schedule_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvan {
namespace {

class ChangeScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::application();
        // Every write is recorded, even one that fails, which is how the WriteFailed case sees one
        // write.
        schedule.setNextMomentWriter([this](const NextMoment &next) {
            written.push_back(next);
            // Tests set writable to false to make the next write fail and must set it back, as the
            // case loop does.
            return writable;
        });
        schedule.Timer1().setMaximumChunk(1);
    }

    // Starting at 23:30 puts a moment one hour ahead on the next calendar day, which the first
    // arming test relies on.
    ManualClock clock{QDateTime(QDate(2009, 12, 14), QTime(23, 30))};
    ChangeSchedule schedule{clock};
    std::vector<NextMoment> written;
    bool writable = true;
};

TEST_F(ChangeScheduleTest, StartsInTheCreationState)
{
    // Before any arming the timer already runs with the creation interval, and loading starts
    // false.
    EXPECT_TRUE(schedule.Timer1().isActive());
    EXPECT_EQ(schedule.Timer1().interval(), ChangeSchedule::kCreationIntervalMs);
    EXPECT_FALSE(schedule.loading());
}

TEST_F(ChangeScheduleTest, ArmingWritesTheNextMomentAndStartsTheCountdown)
{
    // 23:30 plus one hour is 00:30 on 15 December, written day-month-year with an unpadded hour as
    // "15-12-2009" and "0:30:00"; the interval is 60 × 60,000 = 3,600,000 ms.
    EXPECT_EQ(schedule.RadioButton6Click(ChangeUnit::Hours, "1"), ChangeSchedule::ArmResult::Armed);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].datum, "15-12-2009");
    EXPECT_EQ(written[0].tijd, "0:30:00");
    EXPECT_TRUE(schedule.Timer1().isActive());
    EXPECT_EQ(schedule.Timer1().interval(), 3'600'000);
    EXPECT_EQ(schedule.Timer1().remaining(), 3'600'000);
    // The deadline is the written moment itself in milliseconds since the epoch, so the countdown
    // and the stored moment agree.
    EXPECT_EQ(schedule.Timer1().deadline(), written[0].moment.toMSecsSinceEpoch());

    // 31 days is 31 × 86,400,000 = 2,678,400,000 ms, above 2,147,483,647, so the interval must be
    // held in more than a 32-bit int; arming again replaces the running countdown.
    EXPECT_EQ(schedule.RadioButton6Click(ChangeUnit::Days, "31"), ChangeSchedule::ArmResult::Armed);
    EXPECT_EQ(schedule.Timer1().interval(), 2'678'400'000);
    EXPECT_EQ(schedule.Timer1().remaining(), 2'678'400'000);
}

TEST_F(ChangeScheduleTest, ArmingDoesNothingWhileLoading)
{
    // While loading, a click is ignored: nothing is written and the creation interval stays.
    schedule.setLoading(true);
    EXPECT_EQ(schedule.RadioButton6Click(ChangeUnit::Minutes, "5"), ChangeSchedule::ArmResult::SkippedWhileLoading);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(schedule.Timer1().interval(), ChangeSchedule::kCreationIntervalMs);

    // After the change at start-up the schedule is armed, and the flag stays set.
    EXPECT_EQ(schedule.armAfterStartUpChange(ChangeUnit::Minutes, "5"), ChangeSchedule::ArmResult::Armed);
    EXPECT_TRUE(schedule.loading());
    EXPECT_EQ(written.size(), 1u);
    // 5 minutes is 300,000 ms.
    EXPECT_EQ(schedule.Timer1().interval(), 300'000);
}

TEST_F(ChangeScheduleTest, FailedArmingLeavesTheTimerStopped)
{
    struct Case {
        ChangeUnit unit;
        std::string number;
        bool writable;
        ChangeSchedule::ArmResult result;
        std::size_t writes;
    };
    const std::vector<Case> cases = {
        {ChangeUnit::NotAutomatic, "5", true, ChangeSchedule::ArmResult::Off, 0},
        {ChangeUnit::Minutes, "five", true, ChangeSchedule::ArmResult::InvalidNumber, 0},
        {ChangeUnit::Minutes, "5", false, ChangeSchedule::ArmResult::WriteFailed, 1},
    };
    for (const Case &c : cases) {
        // Each case starts from an armed, running timer, so isActive being false afterwards shows
        // that the failing call stopped it.
        ASSERT_EQ(schedule.RadioButton6Click(ChangeUnit::Minutes, "5"), ChangeSchedule::ArmResult::Armed);
        // Drops the write made by the arming above, so only the failing call's writes are counted.
        written.clear();
        writable = c.writable;
        // Off and InvalidNumber end before the writer is called (0 writes); WriteFailed calls it
        // once and gets false back.
        EXPECT_EQ(schedule.RadioButton6Click(c.unit, c.number), c.result);
        EXPECT_FALSE(schedule.Timer1().isActive());
        EXPECT_EQ(written.size(), c.writes);
        writable = true;
    }
}

TEST_F(ChangeScheduleTest, StartUpCountsTheRemainderWithoutWriting)
{
    // The clock is set before the plan because the remainder counts from now: 10:05 to the saved
    // 10:20 is 15 minutes, 900,000 ms.
    clock.set(QDateTime(QDate(2009, 12, 14), QTime(10, 5)));
    const StartUpPlan plan = schedule.startUpPlan(ChangeUnit::Minutes, "14-12-2009", "10:20:00");
    // The saved moment is still ahead, so no change is due at once.
    ASSERT_FALSE(plan.changeNow);
    schedule.countRemainder(plan);
    EXPECT_EQ(schedule.Timer1().interval(), 900'000);
    EXPECT_EQ(schedule.Timer1().remaining(), 900'000);
    EXPECT_TRUE(written.empty());

    // At the moment the change is due; a completed change re-arms with the period.
    int changes = 0;
    // The handler acts as a finished change: arming again with 20 minutes is what moves the
    // schedule on.
    QObject::connect(&schedule, &ChangeSchedule::changeDue, [&] {
        ++changes;
        schedule.RadioButton6Click(ChangeUnit::Minutes, "20");
    });
    // Moves the clock exactly to the deadline, 10:20.
    clock.advance(900'000);
    ASSERT_TRUE(test::waitForSignal(&schedule, &ChangeSchedule::changeDue));
    EXPECT_EQ(changes, 1);
    // Re-armed at 10:20 with 20 minutes, which gives an interval of 1,200,000 ms and a written
    // time of 10:40:00.
    EXPECT_EQ(schedule.Timer1().interval(), 1'200'000);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].tijd, "10:40:00");

    // Niet Automatisch: the countdown stops.
    schedule.countRemainder(schedule.startUpPlan(ChangeUnit::NotAutomatic, "14-12-2009", "23:00:00"));
    EXPECT_FALSE(schedule.Timer1().isActive());
}

TEST_F(ChangeScheduleTest, ASkippedChangeRepeatsAfterTheIntervalAndWritesNothing)
{
    clock.set(QDateTime(QDate(2009, 12, 14), QTime(10, 0)));
    ASSERT_EQ(schedule.RadioButton6Click(ChangeUnit::Minutes, "5"), ChangeSchedule::ArmResult::Armed);
    written.clear();
    int ticks = 0;
    QObject::connect(&schedule, &ChangeSchedule::changeDue, [&] { ++ticks; }); // load too high: no re-arm
    for (int tick = 1; tick <= 2; ++tick) {
        // Each 5-minute step reaches one deadline, after which the countdown restarts from the
        // full 300,000 ms with no new write.
        clock.advance(300'000);
        ASSERT_TRUE(test::waitForSignal(&schedule, &ChangeSchedule::changeDue));
        EXPECT_EQ(ticks, tick);
        EXPECT_EQ(schedule.Timer1().remaining(), 300'000);
    }
    EXPECT_TRUE(written.empty());
}

TEST_F(ChangeScheduleTest, UpDownStepThatSelectsAnotherUnitArmsWithTheOldNumber)
{
    // "dagen" selected; UpDown1 steps minutes from 7 to 8.
    ChangeUnit selected = ChangeUnit::Days;
    std::string minutes = "7";
    // With "dagen" selected, the UpDown1 step switches the unit to minutes and asks to arm. The
    // click comes before the new value 8 is stored, so the schedule is armed with 7 minutes.
    const UpDownStep step = upDownChanging(1, selected);
    selected = step.select;
    if (step.arms)
        schedule.RadioButton6Click(selected, minutes);
    minutes = "8";
    EXPECT_EQ(schedule.Timer1().interval(), 7 * 60'000);

    // UpDown1 again: the unit is already selected, the countdown stays.
    const UpDownStep again = upDownChanging(1, selected);
    if (again.arms)
        schedule.RadioButton6Click(again.select, minutes);
    EXPECT_EQ(schedule.Timer1().interval(), 7 * 60'000);
    // Only the first step wrote a moment.
    EXPECT_EQ(written.size(), 1u);
}

TEST_F(ChangeScheduleTest, MidnightRefreshReadsTheClock)
{
    // 400 ms past midnight counts as the refresh moment for NotAutomatic but not for Days; 1,100
    // ms past midnight no longer counts.
    clock.set(QDateTime(QDate(2009, 12, 15), QTime(0, 0, 0, 400)));
    EXPECT_TRUE(schedule.midnightRefreshDue(ChangeUnit::NotAutomatic));
    EXPECT_FALSE(schedule.midnightRefreshDue(ChangeUnit::Days));
    clock.advance(700);
    EXPECT_FALSE(schedule.midnightRefreshDue(ChangeUnit::NotAutomatic));
}

} // namespace
} // namespace tolvan
