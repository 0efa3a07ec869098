/*
 * Ties the change timer to the scheduling rules. Arming computes the next moment with planArming,
 * stores it through the writer and starts the timer at that moment with a repeating period;
 * start-up picks between a due change, counting down a remainder and stopping. Every timer
 * time-out is passed on as changeDue.
 */
#include "schedule/change_schedule.h"

namespace tolvan {

ChangeSchedule::ChangeSchedule(const Clock &clock, QObject *parent)
    : QObject(parent), clock_(clock), timer_(clock, this)
{
    connect(&timer_, &LongTimer::timeout, this, &ChangeSchedule::changeDue);
    timer_.start(kCreationIntervalMs);
}

ChangeSchedule::ArmResult ChangeSchedule::RadioButton6Click(ChangeUnit unit, const std::string &numberText)
{
    // While loading, this returns before the timer is stopped, so the running countdown is left
    // alone.
    if (loading_)
        return ArmResult::SkippedWhileLoading;
    // Stopping first means Off, an invalid number and a failed write all leave the timer stopped.
    timer_.stop();
    const ArmingPlan plan = planArming(unit, numberText, clock_.now());
    switch (plan.status) {
    case ArmingStatus::Off:
        return ArmResult::Off;
    case ArmingStatus::InvalidNumber:
        return ArmResult::InvalidNumber;
    case ArmingStatus::Armed:
        break;
    }
    if (writer_ && !writer_(plan.next))
        return ArmResult::WriteFailed;
    // The first deadline is the stored moment itself; a change skipped for load
    // repeats one full period later.
    timer_.startAt(plan.next.moment.toMSecsSinceEpoch(), static_cast<std::int64_t>(plan.number) * unitPeriodMs(unit));
    return ArmResult::Armed;
}

StartUpPlan ChangeSchedule::startUpPlan(ChangeUnit unit, const std::string &datum, const std::string &tijd) const
{
    return planStartUp(unit, datum, tijd, clock_.now());
}

ChangeSchedule::ArmResult ChangeSchedule::armAfterStartUpChange(ChangeUnit unit, const std::string &numberText)
{
    const bool wasLoading = loading_;
    // Clearing the flag lets RadioButton6Click arm; the old value is put back whatever the result.
    loading_ = false;
    const ArmResult result = RadioButton6Click(unit, numberText);
    loading_ = wasLoading;
    return result;
}

void ChangeSchedule::countRemainder(const StartUpPlan &plan)
{
    if (plan.changeNow)
        return; // the due change arms the schedule itself
    // A remainder of zero or less stops the timer instead of starting a zero-length count.
    if (plan.timerOff || plan.remainderMs <= 0) {
        timer_.stop();
        return;
    }
    timer_.start(plan.remainderMs);
}

bool ChangeSchedule::midnightRefreshDue(ChangeUnit selected) const
{
    return tolvan::midnightRefreshDue(clock_.now().time(), selected);
}

} // namespace tolvan
