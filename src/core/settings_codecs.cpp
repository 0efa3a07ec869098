#include "core/settings_codecs.h"

namespace tolvan {

int readSettingNumber(const IniFile &ini, const SettingKey &key)
{
    return ini.readInteger(key.section, key.key, IniFile::parseInteger(key.fallback).value_or(0));
}

void readUnitAndFrequency(const IniFile &ini, const SettingKey &unitKey, SettingsModel &model)
{
    const int frequency = readSettingNumber(ini, Setting::Frequency);
    switch (readSettingNumber(ini, unitKey)) {
    case 1:
        model.unit = ChangeUnit::Minutes;
        model.minutes = kMinutesRange.clamp(frequency);
        break;
    case 2:
        model.unit = ChangeUnit::Hours;
        model.hours = kHoursRange.clamp(frequency);
        break;
    case 3:
        model.unit = ChangeUnit::Days;
        model.days = kDaysRange.clamp(frequency);
        break;
    case 4:
        model.unit = ChangeUnit::NotAutomatic;
        break;
    default:
        break;
    }
}

void writeUnit(IniFile &ini, const SettingKey &key, const SettingsModel &model)
{
    ini.writeInteger(key.section, key.key, static_cast<int>(model.unit));
}

void writeFrequency(IniFile &ini, const SettingKey &key, const SettingsModel &model)
{
    int frequency = 15;
    switch (model.unit) {
    case ChangeUnit::Minutes:
        frequency = model.minutes;
        break;
    case ChangeUnit::Hours:
        frequency = model.hours;
        break;
    case ChangeUnit::Days:
        frequency = model.days;
        break;
    case ChangeUnit::NotAutomatic:
        break;
    }
    ini.writeInteger(key.section, key.key, frequency);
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
