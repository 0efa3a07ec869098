#pragma once

#include <QDateTime>

#include <utility>

namespace tolvan {

// Where the schedule reads the current local date and time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    qint64 msecsSinceEpoch() const { return now().toMSecsSinceEpoch(); }
};

// The system's wall clock.
class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands where it is put; for running the schedule at a chosen moment.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime moment = {}) : moment_(std::move(moment)) {}
    QDateTime now() const override { return moment_; }
    void set(const QDateTime &moment) { moment_ = moment; }
    void advance(qint64 msecs) { moment_ = moment_.addMSecs(msecs); }

private:
    QDateTime moment_;
};

} // namespace tolvan
