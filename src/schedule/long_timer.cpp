/*
 * Drives a single-shot QTimer in chunks of at most maximumChunk_ toward a stored wall-clock
 * deadline. Each wake-up goes through poll, which reads the clock again and either waits once more
 * or fires.
 */
#include "schedule/long_timer.h"

#include <algorithm>

namespace tolvan {

LongTimer::LongTimer(const Clock &clock, QObject *parent) : QObject(parent), clock_(clock)
{
    chunk_.setSingleShot(true);
    chunk_.setTimerType(Qt::PreciseTimer);
    connect(&chunk_, &QTimer::timeout, this, &LongTimer::poll);
}

void LongTimer::start(std::int64_t intervalMs)
{
    startAt(clock_.msecsSinceEpoch() + std::max<std::int64_t>(intervalMs, 0), intervalMs);
}

void LongTimer::startAt(std::int64_t deadlineMsecsSinceEpoch, std::int64_t intervalMs)
{
    interval_ = std::max<std::int64_t>(intervalMs, 0);
    deadline_ = deadlineMsecsSinceEpoch;
    active_ = true;
    waitFor(deadline_ - clock_.msecsSinceEpoch());
}

void LongTimer::stop()
{
    active_ = false;
    chunk_.stop();
}

std::int64_t LongTimer::remaining() const
{
    if (!active_)
        return 0;
    return std::max<std::int64_t>(deadline_ - clock_.msecsSinceEpoch(), 0);
}

void LongTimer::setMaximumChunk(std::int64_t chunkMs)
{
    maximumChunk_ = std::clamp<std::int64_t>(chunkMs, 1, kDefaultChunkMs);
    if (active_)
        waitFor(deadline_ - clock_.msecsSinceEpoch());
}

void LongTimer::waitFor(std::int64_t msecs)
{
    // The clamp keeps the wait within 0..maximumChunk_, so it fits an int, and a deadline that has
    // already passed fires on the next event-loop pass.
    chunk_.start(static_cast<int>(std::clamp<std::int64_t>(msecs, 0, maximumChunk_)));
}

void LongTimer::poll()
{
    if (!active_)
        return;
    const std::int64_t now = clock_.msecsSinceEpoch();
    if (now < deadline_) {
        waitFor(deadline_ - now);
        return;
    }
    if (singleShot_) {
        active_ = false;
    } else {
        deadline_ += interval_;
        // Deadline 10 000, interval 1 000, now 13 500: 11 000 has passed as well, so the next
        // deadline is 14 500 and the missed repetitions are skipped.
        if (deadline_ <= now)
            deadline_ = now + interval_;
        waitFor(deadline_ - now);
    }
    // Last, so that a receiver may stop or restart the timer.
    emit timeout();
}

} // namespace tolvan
