#include "change/off_thread_runner.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace tolvan;

namespace {

// Waits (at most ten seconds, so that a runner that blocks its caller fails instead of hanging)
// until `flag` is set.
bool waitFor(const std::atomic<bool> &flag)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!flag && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag;
}

} // namespace

// The work runs on another thread while the caller's events (here a timer) go on.
TEST(OffThreadRunner, WorksOnAnotherThreadWhileTheCallerHandlesEvents)
{
    OffThreadRunner runner;
    std::atomic<bool> timerFired = false;
    bool sawTimer = false;
    std::thread::id workerThread;
    QTimer::singleShot(0, [&] { timerFired = true; });
    runner.run([&] {
        workerThread = std::this_thread::get_id();
        sawTimer = waitFor(timerFired);
    });
    EXPECT_NE(workerThread, std::this_thread::get_id());
    EXPECT_TRUE(sawTimer) << "the caller's events waited for the work";
    EXPECT_FALSE(runner.busy());
}

TEST(OffThreadRunner, RethrowsWhatTheWorkThrew)
{
    OffThreadRunner runner;
    EXPECT_THROW(runner.run([] { throw std::runtime_error("kapot"); }), std::runtime_error);
    bool ran = false;
    runner.run([&] { ran = true; });
    EXPECT_TRUE(ran) << "a failed job leaves the runner usable";
}

// A job asked for from an event handled during a run starts only when that run's work ended.
TEST(OffThreadRunner, AJobAskedForMeanwhileWaitsForTheRunningWork)
{
    OffThreadRunner runner;
    std::atomic<bool> nestedAsked = false;
    std::atomic<bool> firstEnded = false;
    bool overlapped = true;
    QTimer::singleShot(0, [&] {
        nestedAsked = true;
        runner.run([&] { overlapped = !firstEnded; });
    });
    runner.run([&] {
        waitFor(nestedAsked);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        firstEnded = true;
    });
    EXPECT_TRUE(nestedAsked);
    EXPECT_FALSE(overlapped);
}

// When the application is told to leave during a run, event loops stop handling events; the
// run must still end when its work does instead of waiting for ever. (Kept last: the
// application stays in that state for the rest of this program.)
TEST(OffThreadRunner, EndsWhenTheApplicationIsLeavingMeanwhile)
{
    OffThreadRunner runner;
    std::atomic<bool> exitAsked = false;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QCoreApplication::exit(0);
        exitAsked = true;
    });
    runner.run([&] {
        waitFor(exitAsked);
        ran = true;
    });
    EXPECT_TRUE(exitAsked);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(runner.busy());
    bool second = false;
    runner.run([&] { second = true; });
    EXPECT_TRUE(second);
}
