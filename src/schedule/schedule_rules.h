#pragma once

#include "core/settings_model.h"

#include <QDateTime>

#include <cstdint>
#include <optional>
#include <string>

namespace tolvan {

struct UnitRange {
    int minimum = 0;
    int maximum = 0;
    int formDefault = 0;
};

// 5..59 minutes, 1..23 hours, 1..31 days; Niet Automatisch has no number.
UnitRange unitRange(ChangeUnit unit);
// Milliseconds in one unit; 0 for Niet Automatisch.
std::int64_t unitPeriodMs(ChangeUnit unit);

// Settings "wisseling": 1 to 4; anything else leaves "minuten" selected.
ChangeUnit unitFromSetting(const std::string &wisseling);
// Settings "frequentie" for the given unit: clamped into the unit's range; text that is
// not a whole number gives the unit's form default.
int numberFromSetting(const std::string &frequentie, ChangeUnit unit);

// A whole number as the edit boxes hold it (optional blanks before, optional sign).
std::optional<int> parseWholeNumber(const std::string &text);

// The next change moment and its two Settings texts (section "next").
struct NextMoment {
    QDateTime moment;
    std::string datum; // "dd-mm-yyyy"
    std::string tijd;  // "H:mm:ss"
};
NextMoment makeNextMoment(const QDateTime &moment);

// now plus number units: minutes and hours are added to the full moment (past
// midnight gives the next day), days keep the time of day.
QDateTime addUnits(const QDateTime &now, ChangeUnit unit, int number);

enum class ArmingStatus {
    Off,           // Niet Automatisch: timer off, stored moment untouched
    InvalidNumber, // the unit's box does not hold a whole number: timer off
    Armed,
};

struct ArmingPlan {
    ArmingStatus status = ArmingStatus::Off;
    int number = 0;          // the unit count used for both period and moment
    std::int64_t intervalMs = 0; // time from now to the next moment
    NextMoment next;
};

// The arithmetic of the arming routine. The box's number is kept inside the unit's
// range, and the one number gives both the period and the next moment, so the
// countdown and the stored moment agree.
ArmingPlan planArming(ChangeUnit unit, const std::string &numberText, const QDateTime &now);

// The stored next moment: "datum", a blank, "tijd"; empty values read as
// "01-01-2010" and "00:00:00". Nothing when the texts do not parse.
std::optional<QDateTime> readNextMoment(const std::string &datum, const std::string &tijd);

struct StartUpPlan {
    bool changeNow = false;     // change the wallpaper during start-up, then arm
    bool timerOff = false;      // Niet Automatisch: recompose only, no countdown
    std::int64_t remainderMs = 0; // otherwise: the countdown to the stored moment
};

// The start-up decision. Due (now at or after the stored moment, or a moment that
// cannot be read, or less than a whole second left): change and arm. Not due:
// recompose and count down the remainder in whole seconds.
StartUpPlan planStartUp(ChangeUnit unit, const std::string &datum, const std::string &tijd, const QDateTime &now);

// The midnight refresh: with Niet Automatisch, recompose in the first second of the day.
bool midnightRefreshDue(const QTime &localTime, ChangeUnit selected);

// UpDown1Changing, UpDown2Changing, UpDown3Changing (upDown 1, 2, 3): the step selects
// the up-down's unit; selecting a unit that was not selected arms the schedule at once,
// with the number as it stood before the step.
struct UpDownStep {
    ChangeUnit select = ChangeUnit::Minutes;
    bool arms = false;
};
UpDownStep upDownChanging(int upDown, ChangeUnit selected);

} // namespace tolvan
