// The timers of the main window: the change timer, the one-second tick with the
// processor-load display and the midnight refresh, and the schedule at start-up.

#include "ui/main_window.h"

#include "change/wallpaper_change.h"

#include "schedule/schedule_rules.h"
#include "ui/settings_controller.h"
#include "ui/settings_page.h"

namespace tolvan {

void TForm1::buildSchedule()
{
    schedule_ = new ChangeSchedule(clock_, this);
    schedule_->setNextMomentWriter(
        [this](const NextMoment &next) { return storeNextMoment(next.datum, next.tijd); });
    connect(schedule_, &ChangeSchedule::changeDue, this, &TForm1::Button1Click);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    Timer2->setTimerType(Qt::CoarseTimer);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);

    connect(TabSheet2, &SettingsPage::RadioButton6Click, this, [this] {
        if (!ctx_.loading)
            RadioButton6Click();
    });
}

void TForm1::Timer2Timer()
{
    sampler_.sample();
    settings_->showLoad();

    // A change that fell due while the machine slept follows within a second.
    schedule_->Timer1().poll();
    if (schedule_->midnightRefreshDue(ctx_.settings.unit))
        WisselWall(ctx_.settings.Edit5, ctx_.currentTitle);
}

void TForm1::scheduleAtStartUp()
{
    const StartUpPlan plan =
        schedule_->startUpPlan(ctx_.settings.unit, ctx_.settings.nextDate, ctx_.settings.nextTime);
    if (plan.changeNow) {
        Button1Click();
        reportArming(static_cast<int>(schedule_->armAfterStartUpChange(ctx_.settings.unit, frequencyText())));
        return;
    }
    recomposeCurrentPicture();
    schedule_->countRemainder(plan);
}

void TForm1::recomposeCurrentPicture()
{
    change_->recomposeCurrent();
}

} // namespace tolvan
