/*
 * Tests LongTimer against a ManualClock that starts at a fixed moment, so firing depends on
 * clock.advance and not on real time. test::spin and test::waitForSignal run the event loop,
 * letting the timer's chunks pass. The tests show it fires only once the clock reaches the
 * deadline, sets each next deadline from the previous deadline or from the waking moment, and lets
 * poll() check at once. The last test uses SystemClock to check real ordering.
 */
#include "schedule/long_timer.h"

#include "unit/schedule_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvan {
namespace {

// 31 × 86,400,000 ms, which is above the 32-bit signed maximum of 2,147,483,647.
constexpr std::int64_t kThirtyOneDays = 2'678'400'000;

class LongTimerTest : public ::testing::Test {
protected:
    void SetUp() override { test::application(); }

    ManualClock clock{QDateTime(QDate(2009, 12, 14), QTime(10, 0))};
};

TEST_F(LongTimerTest, FiresOnlyWhenTheClockReachesAnIntervalBeyond32Bits)
{
    LongTimer timer(clock);
    timer.setSingleShot(true);
    // A chunk of 1 makes spin pass through many chunks, so each test exercises repeated checks
    // against the clock.
    timer.setMaximumChunk(1);
    int fired = 0;
    QObject::connect(&timer, &LongTimer::timeout, [&] { ++fired; });

    // 2^32 + 5 = 4,294,967,301 ms, and interval() and remaining() must return it whole.
    const std::int64_t interval = (std::int64_t{1} << 32) + 5;
    timer.start(interval);
    EXPECT_EQ(timer.interval(), interval);
    EXPECT_EQ(timer.remaining(), interval);

    test::spin(20); // many chunks pass; the clock has not moved
    EXPECT_EQ(fired, 0);
    clock.advance(interval - 1);
    test::spin(20);
    EXPECT_EQ(fired, 0);
    // remaining() counts from the ManualClock: interval − (interval − 1) = 1.
    EXPECT_EQ(timer.remaining(), 1);

    clock.advance(1);
    ASSERT_TRUE(test::waitForSignal(&timer, &LongTimer::timeout));
    EXPECT_EQ(fired, 1);
    // Single-shot means the timer is inactive after firing, and further spinning adds no timeout.
    EXPECT_FALSE(timer.isActive());
    test::spin(10);
    EXPECT_EQ(fired, 1);
}

TEST_F(LongTimerTest, ADeadlinePassedInSleepFiresOnceAtWake)
{
    LongTimer timer(clock);
    timer.setMaximumChunk(1);
    int fired = 0;
    QObject::connect(&timer, &LongTimer::timeout, [&] { ++fired; });
    timer.start(kThirtyOneDays);
    const std::int64_t firstDeadline = timer.deadline();

    // The machine sleeps through ten periods.
    clock.advance(10 * kThirtyOneDays + 123);
    ASSERT_TRUE(test::waitForSignal(&timer, &LongTimer::timeout));
    test::spin(10);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timer.isActive());
    // The first deadline is start + P. Waking at start + 10P + 123 gives a single timeout, and the
    // next deadline is wake + P, which equals firstDeadline + 10P + 123.
    EXPECT_EQ(timer.deadline(), firstDeadline + 10 * kThirtyOneDays + 123)
        << "the next deadline is one period after waking";
    EXPECT_EQ(timer.remaining(), kThirtyOneDays);
}

TEST_F(LongTimerTest, PollFiresAtOnceWithoutWaitingForTheChunk)
{
    LongTimer timer(clock); // chunks of a minute
    int fired = 0;
    QObject::connect(&timer, &LongTimer::timeout, [&] { ++fired; });
    timer.start(kThirtyOneDays);
    // poll() checks the clock at once, and before the deadline nothing fires.
    timer.poll();
    EXPECT_EQ(fired, 0);
    clock.advance(kThirtyOneDays + 5000); // woke after the deadline
    timer.poll();
    EXPECT_EQ(fired, 1);
    // The second poll finds the next deadline a full period away. After stop(), a poll never
    // fires, however far the clock has moved.
    timer.poll();
    EXPECT_EQ(fired, 1);
    timer.stop();
    clock.advance(3 * kThirtyOneDays);
    timer.poll();
    EXPECT_EQ(fired, 1);
}

TEST_F(LongTimerTest, RepetitionsKeepToTheDeadlinesNotToTheFiringTimes)
{
    LongTimer timer(clock);
    timer.setMaximumChunk(1);
    int fired = 0;
    QObject::connect(&timer, &LongTimer::timeout, [&] { ++fired; });
    timer.start(1000);
    const std::int64_t first = timer.deadline();

    // The next deadline is first + 1000, not 1300 + 1000, so 700 ms remain.
    clock.advance(1300); // noticed 300 ms late
    ASSERT_TRUE(test::waitForSignal(&timer, &LongTimer::timeout));
    EXPECT_EQ(timer.deadline(), first + 1000);
    EXPECT_EQ(timer.remaining(), 700);

    clock.advance(700);
    ASSERT_TRUE(test::waitForSignal(&timer, &LongTimer::timeout));
    EXPECT_EQ(timer.deadline(), first + 2000);
    EXPECT_EQ(fired, 2);
}

TEST_F(LongTimerTest, StartAtAimsAtAWallClockMoment)
{
    LongTimer timer(clock);
    timer.setMaximumChunk(1);
    const std::int64_t target = clock.msecsSinceEpoch() + 90'000;
    // The first deadline is the target itself (90,000 ms ahead), and later deadlines follow at the
    // 60,000 ms period.
    timer.startAt(target, 60'000);
    EXPECT_EQ(timer.remaining(), 90'000);
    clock.advance(90'000);
    ASSERT_TRUE(test::waitForSignal(&timer, &LongTimer::timeout));
    EXPECT_EQ(timer.deadline(), target + 60'000);
}

TEST_F(LongTimerTest, AReceiverMayStopOrRestartTheTimer)
{
    LongTimer timer(clock);
    timer.setMaximumChunk(1);
    int fired = 0;
    // Calling start(5000) inside the handler counts 5000 ms from the clock at that tick. The
    // second call, stop(), ends all firing, even after 100,000 ms more.
    QObject::connect(&timer, &LongTimer::timeout, [&] {
        ++fired;
        if (fired == 1)
            timer.start(5000); // re-armed from its own tick
        else
            timer.stop();
    });
    timer.start(10);
    clock.advance(10);
    ASSERT_TRUE(test::waitForSignal(&timer, &LongTimer::timeout));
    EXPECT_EQ(timer.remaining(), 5000);
    clock.advance(5000);
    ASSERT_TRUE(test::waitForSignal(&timer, &LongTimer::timeout));
    EXPECT_FALSE(timer.isActive());
    clock.advance(100'000);
    test::spin(10);
    EXPECT_EQ(fired, 2);
}

TEST_F(LongTimerTest, RealClockKeepsOrderAndHoldsLongIntervals)
{
    SystemClock system;
    LongTimer longest(system);
    LongTimer shorter(system);
    LongTimer shortest(system);
    for (LongTimer *timer : {&longest, &shorter, &shortest})
        timer->setSingleShot(true);
    std::vector<int> order;
    QObject::connect(&shortest, &LongTimer::timeout, [&] { order.push_back(1); });
    QObject::connect(&shorter, &LongTimer::timeout, [&] { order.push_back(2); });
    QObject::connect(&longest, &LongTimer::timeout, [&] { order.push_back(3); });

    // On the real clock, 5 ms fires before 40 ms. The 31-day timer stays active with nearly all
    // its interval left, so it neither wrapped nor fired early.
    longest.start(kThirtyOneDays); // would wrap to a negative count in 32 bits
    shorter.start(40);
    shortest.start(5);
    ASSERT_TRUE(test::waitForSignal(&shorter, &LongTimer::timeout));
    test::spin(20);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(longest.isActive());
    EXPECT_GT(longest.remaining(), kThirtyOneDays - 60'000);
}

} // namespace
} // namespace tolvan
