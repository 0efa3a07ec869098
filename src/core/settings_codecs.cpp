#include "core/settings_codecs.h"

namespace tolvan {

int readSettingNumber(const IniFile &ini, const SettingKey &key)
{
    return ini.readInteger(key.section, key.key, IniFile::parseInteger(key.fallback).value_or(0));
}

namespace {

// The up-down that holds the frequency of a unit, with its range.
struct UnitUpDown {
    ChangeUnit unit;
    int SettingsModel::*position;
    UpDownRange range;
};

constexpr UnitUpDown kUnitUpDowns[] = {
    {ChangeUnit::Minutes, &SettingsModel::minutes, kMinutesRange},
    {ChangeUnit::Hours, &SettingsModel::hours, kHoursRange},
    {ChangeUnit::Days, &SettingsModel::days, kDaysRange},
};

// The unit's up-down; none for NotAutomatic.
const UnitUpDown *upDownOf(ChangeUnit unit)
{
    for (const UnitUpDown &upDown : kUnitUpDowns) {
        if (upDown.unit == unit)
            return &upDown;
    }
    return nullptr;
}

} // namespace

void readUnitAndFrequency(const IniFile &ini, const SettingKey &unitKey, SettingsModel &model)
{
    const int unit = readSettingNumber(ini, unitKey);
    if (unit < static_cast<int>(ChangeUnit::Minutes) || unit > static_cast<int>(ChangeUnit::NotAutomatic))
        return;
    model.unit = static_cast<ChangeUnit>(unit);
    if (const UnitUpDown *upDown = upDownOf(model.unit))
        model.*upDown->position = upDown->range.clamp(readSettingNumber(ini, Setting::Frequency));
}

void writeUnit(IniFile &ini, const SettingKey &key, const SettingsModel &model)
{
    ini.writeInteger(key.section, key.key, static_cast<int>(model.unit));
}

void writeFrequency(IniFile &ini, const SettingKey &key, const SettingsModel &model)
{
    const UnitUpDown *upDown = upDownOf(model.unit);
    ini.writeInteger(key.section, key.key, upDown ? model.*upDown->position : 15);
}

void readImageIndex(const IniFile &ini, const SettingKey &key, SettingsModel &model)
{
    model.Edit1 = std::to_string(readSettingNumber(ini, key));
}

void writeImageIndex(IniFile &ini, const SettingKey &key, const SettingsModel &model)
{
    ini.writeInteger(key.section, key.key, IniFile::parseInteger(model.Edit1).value_or(0));
}

void readWeekStart(const IniFile &ini, const SettingKey &key, SettingsModel &model)
{
    CalendarChoices &calendar = model.calendar;
    const int day = readSettingNumber(ini, key);
    calendar.weekStartText = day >= 1 && day <= static_cast<int>(calendar.weekdayNames.size())
                                 ? calendar.weekdayNames[static_cast<std::size_t>(day - 1)]
                                 : std::string();
}

void writeWeekStart(IniFile &ini, const SettingKey &key, const SettingsModel &model)
{
    if (const auto item = weekStartItem(model.calendar))
        ini.writeInteger(key.section, key.key, *item);
}

std::optional<int> weekStartItem(const CalendarChoices &calendar)
{
    for (std::size_t i = 0; i < calendar.weekdayNames.size(); ++i) {
        if (calendar.weekdayNames[i] == calendar.weekStartText)
            return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

} // namespace tolvan
