#pragma once

#include "core/clock.h"
#include "schedule/long_timer.h"
#include "schedule/schedule_rules.h"

#include <QObject>

#include <functional>
#include <string>

namespace tolvan {

// The change schedule of the main window: the change timer (Timer1), the loading
// flag and the arming routine. The window's controls supply the unit and number;
// the next change moment goes to Settings through the writer it is given.
class ChangeSchedule : public QObject {
    Q_OBJECT

public:
    // The change timer's state at window creation, until start-up replaces it.
    static constexpr std::int64_t kCreationIntervalMs = 300'000;

    // Writes the next change moment to Settings section "next"; false when the file
    // cannot be written (the caller reports the error).
    using NextMomentWriter = std::function<bool(const NextMoment &)>;

    enum class ArmResult {
        SkippedWhileLoading,
        Off,           // Niet Automatisch
        InvalidNumber, // the unit's box does not hold a whole number; timer stopped
        WriteFailed,   // the next moment could not be stored; timer stopped
        Armed,
    };

    explicit ChangeSchedule(const Clock &clock, QObject *parent = nullptr);

    void setNextMomentWriter(NextMomentWriter writer) { writer_ = std::move(writer); }

    bool loading() const { return loading_; }
    void setLoading(bool loading) { loading_ = loading; }

    // The change timer. The one-second tick should call Timer1().poll(), so that a
    // change that fell due while the machine slept follows within a second of waking.
    LongTimer &Timer1() { return timer_; }
    const LongTimer &Timer1() const { return timer_; }

    // The arming routine, run by the unit radio buttons, the end of a change, a
    // picture set by hand and an import that set the wallpaper.
    ArmResult RadioButton6Click(ChangeUnit unit, const std::string &numberText);

    // Start-up: decides from the stored next moment whether a change is due.
    StartUpPlan startUpPlan(ChangeUnit unit, const std::string &datum, const std::string &tijd) const;
    // Start-up after the due change: arms although the loading flag is set, and
    // leaves the flag as it found it.
    ArmResult armAfterStartUpChange(ChangeUnit unit, const std::string &numberText);
    // Start-up after the recomposition: counts down the remainder, or stops the
    // timer for Niet Automatisch. Writes nothing.
    void countRemainder(const StartUpPlan &plan);

    // The midnight branch of the one-second tick.
    bool midnightRefreshDue(ChangeUnit selected) const;

signals:
    // A tick of the change timer: run the change command.
    void changeDue();

private:
    const Clock &clock_;
    LongTimer timer_;
    NextMomentWriter writer_;
    bool loading_ = false;
};

} // namespace tolvan
