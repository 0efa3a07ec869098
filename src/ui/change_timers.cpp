/*
 * Keeps the timing of wallpaper changes. A ChangeSchedule owns the change timer (Timer1) and its
 * arming. A one-second QTimer (Timer2) samples the processor load, polls Timer1 for a change that
 * fell due during sleep and starts the midnight refresh. Each arming hands its next moment to
 * storeNextMoment, which saves it to the config file before copying it into the settings; a failed
 * save becomes a message through reportArming. At start-up, scheduleAtStartUp either emits
 * changeDue and arms again, or composes the current picture again and counts down only the rest of
 * the stored wait.
 */
#include "ui/change_timers.h"

#include "change/wallpaper_change.h"
#include "core/settings_file.h"
#include "schedule/load_sampler.h"
#include "schedule/schedule_rules.h"
#include "ui/app_context.h"
#include "ui/confirm_dialog.h"
#include "ui/settings_controller.h"
#include "ui/settings_page.h"

#include <QTimer>

namespace tolvan {

ChangeTimers::ChangeTimers(AppContext &context, const Clock &clock, WallpaperChange &change, LoadSampler &sampler,
                           SettingsPage *settingsPage, SettingsController &settings, QWidget *window)
    : QObject(window)
    , ctx_(context)
    , change_(change)
    , sampler_(sampler)
    , settings_(settings)
    , window_(window)
    , schedule_(new ChangeSchedule(clock, this))
    , Timer2(new QTimer(this))
{
    // The schedule calls this writer each time it arms; the bool tells it whether the moment was
    // stored.
    schedule_->setNextMomentWriter(
        [this](const NextMoment &next) { return storeNextMoment(next.datum, next.tijd); });
    connect(schedule_, &ChangeSchedule::changeDue, this, &ChangeTimers::changeDue);

    Timer2->setObjectName(QStringLiteral("Timer2"));
    // A tick every 1000 ms; coarse precision is enough for a once-a-second check.
    Timer2->setInterval(1000);
    Timer2->setTimerType(Qt::CoarseTimer);
    connect(Timer2, &QTimer::timeout, this, &ChangeTimers::Timer2Timer);

    connect(settingsPage, &SettingsPage::RadioButton6Click, this, [this] {
        // While start-up applies the stored settings, a unit picked on the settings page arms
        // nothing.
        if (!ctx_.loading)
            RadioButton6Click();
    });
}

void ChangeTimers::setLoading(bool loading)
{
    schedule_->setLoading(loading);
}

void ChangeTimers::startTick()
{
    Timer2->start();
}

void ChangeTimers::Timer2Timer()
{
    sampler_.sample();
    settings_.showLoad();

    // A change that fell due while the machine slept follows within a second.
    schedule_->Timer1().poll();
    // When the schedule finds the midnight refresh due for the current unit, the wallpaper is
    // redone with the settings' Edit5 and the current title.
    if (schedule_->midnightRefreshDue(ctx_.settings.unit))
        change_.WisselWall(ctx_.settings.Edit5, ctx_.currentTitle);
}

void ChangeTimers::scheduleAtStartUp()
{
    const StartUpPlan plan =
        schedule_->startUpPlan(ctx_.settings.unit, ctx_.settings.nextDate, ctx_.settings.nextTime);
    if (plan.changeNow) {
        // The change runs first; only then is the next change armed.
        emit changeDue();
        reportArming(schedule_->armAfterStartUpChange(ctx_.settings.unit, frequencyText()));
        return;
    }
    // With no change due, the current picture is composed again and only the remainder of the
    // stored countdown is counted.
    change_.recomposeCurrent();
    schedule_->countRemainder(plan);
}

std::string ChangeTimers::frequencyText() const
{
    switch (ctx_.settings.unit) {
    case ChangeUnit::Minutes: return std::to_string(ctx_.settings.minutes);
    case ChangeUnit::Hours: return std::to_string(ctx_.settings.hours);
    case ChangeUnit::Days: return std::to_string(ctx_.settings.days);
    case ChangeUnit::NotAutomatic: break;
    }
    return {};
}

void ChangeTimers::RadioButton6Click()
{
    reportArming(schedule_->RadioButton6Click(ctx_.settings.unit, frequencyText()));
}

void ChangeTimers::reportArming(ChangeSchedule::ArmResult result)
{
    if (result == ChangeSchedule::ArmResult::WriteFailed)
        showMessage(window_, ctx_.texts.render(Message(Text::Meldingen_WisselmomentNietOpgeslagen,
                                                       {Message::plain(ctx_.folder.path(FileName::Config))})));
}

bool ChangeTimers::storeNextMoment(const std::string &date, const std::string &time)
{
    try {
        // Written before the settings in memory change, so a throw leaves the old next moment in
        // place and returns false.
        writeSettingsNow(ctx_.loaded, ctx_.folder.path(FileName::Config), {{Setting::NextDate, date}, {Setting::NextTime, time}});
        ctx_.settings.nextDate = date;
        ctx_.settings.nextTime = time;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace tolvan
