#pragma once

#include "core/clock.h"

#include <QObject>
#include <QTimer>

#include <cstdint>

namespace tolvan {

// A timer for intervals of any length (a QTimer holds at most 2^31 - 1 ms). It aims
// at a deadline on the wall clock and wakes at least once a chunk to look at the
// clock again, so a deadline that passes while the machine sleeps fires on waking,
// and the timer keeps to the wall clock rather than to the time it was awake.
// Repeating by default, like QTimer; each repetition aims one interval after the
// deadline it fired for, or one interval after now when that has passed as well.
class LongTimer : public QObject {
    Q_OBJECT

public:
    static constexpr std::int64_t kDefaultChunkMs = 60'000;

    explicit LongTimer(const Clock &clock, QObject *parent = nullptr);

    // Starts (or restarts) with the interval; the first deadline is now + interval.
    void start(std::int64_t intervalMs);
    // Starts with the first deadline at a wall-clock moment (ms since the epoch);
    // repetitions follow every intervalMs after it.
    void startAt(std::int64_t deadlineMsecsSinceEpoch, std::int64_t intervalMs);
    void stop();

    bool isActive() const { return active_; }
    std::int64_t interval() const { return interval_; }
    std::int64_t deadline() const { return deadline_; }
    // Time left to the deadline by the clock, 0 when passed or inactive.
    std::int64_t remaining() const;

    // Looks at the clock now and fires when the deadline has passed. The one-second
    // tick calls it, so that after the machine wakes the timer does not wait for the
    // rest of its chunk.
    void poll();

    void setSingleShot(bool singleShot) { singleShot_ = singleShot; }

    // Longest wait before the clock is looked at again (at least 1 ms).
    void setMaximumChunk(std::int64_t chunkMs);

signals:
    void timeout();

private:
    void waitFor(std::int64_t msecs);

    const Clock &clock_;
    QTimer chunk_;
    std::int64_t interval_ = 0;
    std::int64_t deadline_ = 0;
    std::int64_t maximumChunk_ = kDefaultChunkMs;
    bool active_ = false;
    bool singleShot_ = false;
};

} // namespace tolvan
