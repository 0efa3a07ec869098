// The change command and the countdown to the next change.

#include "ui/main_window.h"

#include "change/wallpaper_change.h"
#include "core/settings_file.h"
#include "core/text_codec.h"
#include "schedule/change_schedule.h"
#include "ui/confirm_dialog.h"

namespace tolvan {

// Asks the wallpaper change for the next picture at once, outside the timers.
void TForm1::Button1Click()
{
    change_->changeToNext();
}

std::string TForm1::frequencyText() const
{
    // The number of the chosen unit as text: unit Hours with hours 3 gives "3". NotAutomatic falls
    // through to an empty string.
    switch (ctx_.settings.unit) {
    case ChangeUnit::Minutes: return std::to_string(ctx_.settings.minutes);
    case ChangeUnit::Hours: return std::to_string(ctx_.settings.hours);
    case ChangeUnit::Days: return std::to_string(ctx_.settings.days);
    case ChangeUnit::NotAutomatic: break;
    }
    return {};
}

void TForm1::RadioButton6Click()
{
    // The schedule's result is cast to int because this reportArming takes an int.
    reportArming(static_cast<int>(schedule_->RadioButton6Click(ctx_.settings.unit, frequencyText())));
}

void TForm1::reportArming(int result)
{
    // Only a failed write is reported; every other arming result stays silent.
    if (result == static_cast<int>(ChangeSchedule::ArmResult::WriteFailed))
        showMessage(this, QStringLiteral("Het volgende wisselmoment kan niet worden opgeslagen in \"%1\".")
                              .arg(QString::fromStdString(ctx_.folder.path(FileName::Config))));
}

bool TForm1::storeNextMoment(const std::string &date, const std::string &time)
{
    try {
        // The file is written first; the in-memory date and time change only after the write
        // returned, so a throwing write leaves them as they were and gives false.
        writeSettingsNow(ctx_.folder.path(FileName::Config), {{Setting::NextDate, date}, {Setting::NextTime, time}});
        ctx_.settings.nextDate = date;
        ctx_.settings.nextTime = time;
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace tolvan
