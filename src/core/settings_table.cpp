#include "core/settings_table.h"

#include "core/settings_codecs.h"

#include <array>

namespace tolvan {

namespace {

using M = SettingsModel;
using C = CalendarChoices;

// "1" on, "0" off; anything but "0" reads as on.
FlagSetting onUnlessZero(ModelField<bool> field)
{
    return {field, "1", "0", FlagReading::AnythingButOff};
}

// 1 on, 0 off; only the number 1 reads as on.
FlagSetting numberOne(ModelField<bool> field)
{
    return {field, "1", "0", FlagReading::NumberIsOn};
}

} // namespace

std::span<const SettingEntry> settingsTable()
{
    using enum ReadStep;
    static const std::array table{
        SettingEntry{Setting::WindowTop, First, true, WindowSetting{&WindowGeometry::top, &M::windowTop}},
        SettingEntry{Setting::WindowLeft, First, true, WindowSetting{&WindowGeometry::left, &M::windowLeft}},
        SettingEntry{Setting::WindowWidth, NotRead, true, WindowSetting{&WindowGeometry::width}},
        SettingEntry{Setting::WindowHeight, NotRead, true, WindowSetting{&WindowGeometry::height}},

        SettingEntry{Setting::Placement, First, true,
                     NumberSetting{modelField<int, &M::placement>(), {2, 4}, OutOfBounds::KeepCurrent}},
        SettingEntry{Setting::Unit, First, true, CodecSetting{readUnitAndFrequency, writeUnit}},
        SettingEntry{Setting::Frequency, First, true, CodecSetting{nullptr, writeFrequency}},
        SettingEntry{Setting::Order, First, true,
                     FlagSetting{modelField<bool, &M::randomOrder>(), "1", "2", FlagReading::OnOrOffNumber}},
        SettingEntry{Setting::Download, First, true, numberOne(modelField<bool, &M::download>())},
        SettingEntry{Setting::Minimized, First, true, numberOne(modelField<bool, &M::minimized>())},
        SettingEntry{Setting::Popup, First, true, numberOne(modelField<bool, &M::popup>())},
        SettingEntry{Setting::Image, First, true, CodecSetting{readImageIndex, writeImageIndex}},
        SettingEntry{Setting::ImageId, First, true, TextSetting{modelField<std::string, &M::Edit5>()}},
        SettingEntry{Setting::Screen, First, true,
                     FlagSetting{modelField<bool, &M::sameOnBothScreens>(), "2", "1", FlagReading::NumberIsOn}},
        SettingEntry{Setting::Owner, First, true, TextSetting{modelField<std::string, &M::owner>()}},
        SettingEntry{Setting::Language, Language, true, TextSetting{modelField<std::string, &M::language>()}},

        SettingEntry{Setting::Cpu, Remaining, true, onUnlessZero(modelField<bool, &M::cpuLineShown>())},
        SettingEntry{Setting::CpuLoad, Remaining, true, NumberSetting{modelField<int, &M::cpuLimit>(), kCpuLimitRange}},
        SettingEntry{Setting::UpdateVersion, Remaining, true, onUnlessZero(modelField<bool, &M::checkVersion>())},
        SettingEntry{Setting::UpdatePictures, Remaining, true, onUnlessZero(modelField<bool, &M::checkPictures>())},
        SettingEntry{Setting::UpdateDate, Remaining, false, TextSetting{modelField<std::string, &M::updateDate>()}},
        SettingEntry{Setting::UpdateDays, Remaining, true,
                     NumberSetting{modelField<int, &M::updateDays>(), kUpdateDaysRange}},

        SettingEntry{Setting::CalendarShow, Remaining, true,
                     FlagSetting{modelField<bool, &M::calendar, &C::show>(), "1", "0", FlagReading::OnlyOn}},
        SettingEntry{Setting::CalendarCorner, Remaining, true,
                     NumberSetting{modelField<int, &M::calendar, &C::corner>(), {1, 4}, OutOfBounds::KeepCurrent}},
        SettingEntry{Setting::CalendarMonitor, Remaining, true,
                     FlagSetting{modelField<bool, &M::calendar, &C::leftMonitor>(), "1", "2", FlagReading::OnlyOn}},
        SettingEntry{Setting::CalendarWeekStart, Remaining, true, CodecSetting{readWeekStart, writeWeekStart}},
        SettingEntry{Setting::CalendarShowMonth, Remaining, true,
                     onUnlessZero(modelField<bool, &M::calendar, &C::showMonth>())},
        SettingEntry{Setting::CalendarShowYear, Remaining, true,
                     onUnlessZero(modelField<bool, &M::calendar, &C::showYear>())},
        SettingEntry{Setting::CalendarShowBorder, Remaining, true,
                     onUnlessZero(modelField<bool, &M::calendar, &C::showBorder>())},
        SettingEntry{Setting::CalendarShowToday, Remaining, true,
                     onUnlessZero(modelField<bool, &M::calendar, &C::showToday>())},

        SettingEntry{Setting::MakerSite, Remaining, true, TextSetting{modelField<std::string, &M::makerSite>()}},
        SettingEntry{Setting::MakerMail, Remaining, true, TextSetting{modelField<std::string, &M::makerMail>()}},

        SettingEntry{Setting::NextDate, NextMoment, false, TextSetting{modelField<std::string, &M::nextDate>()}},
        SettingEntry{Setting::NextTime, NextMoment, false, TextSetting{modelField<std::string, &M::nextTime>()}},
    };
    return table;
}

} // namespace tolvan
