#pragma once

#include "schedule/change_schedule.h"

#include <QObject>

#include <string>

class QTimer;
class QWidget;

namespace tolvan {

class AppContext;
class Clock;
class LoadSampler;
class SettingsController;
class SettingsPage;
class WallpaperChange;

// The timers of the change: the change timer with its arming and its stored next moment
// (Timer1), and the one-second tick (Timer2) with the processor-load display, the change
// that fell due while the machine slept and the midnight refresh.
class ChangeTimers : public QObject {
    Q_OBJECT
public:
    // `window` is the parent of the messages.
    ChangeTimers(AppContext &context, const Clock &clock, WallpaperChange &change, LoadSampler &sampler,
                 SettingsPage *settingsPage, SettingsController &settings, QWidget *window);

    // While start-up applies the stored settings, picking a unit arms nothing.
    void setLoading(bool loading);
    // Restarts the countdown to the next automatic change and stores its moment.
    void RadioButton6Click();
    // The change that fell due while the program was off, or the current picture composed
    // again and the rest of the countdown.
    void scheduleAtStartUp();
    // The one-second tick starts.
    void startTick();

signals:
    // The change timer ran out (or start-up found the change due): the change command runs.
    void changeDue();

private:
    void Timer2Timer();
    std::string frequencyText() const;
    void reportArming(ChangeSchedule::ArmResult result);
    bool storeNextMoment(const std::string &date, const std::string &time);

    AppContext &ctx_;
    WallpaperChange &change_;
    LoadSampler &sampler_;
    SettingsController &settings_;
    QWidget *window_;
    ChangeSchedule *schedule_; // Timer1 and the arming routine
    QTimer *Timer2;            // the one-second tick
};

} // namespace tolvan
