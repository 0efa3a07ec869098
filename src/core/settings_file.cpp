#include "core/settings_file.h"

#include "core/settings_keys.h"

namespace tolvan {

namespace {

std::string readText(const IniFile &ini, const SettingKey &key)
{
    return ini.readString(key.section, key.key, key.fallback);
}

int readNumber(const IniFile &ini, const SettingKey &key)
{
    return ini.readInteger(key.section, key.key, std::stoi(key.fallback));
}

void write(IniFile &ini, const SettingKey &key, const std::string &value)
{
    ini.writeString(key.section, key.key, value);
}

void write(IniFile &ini, const SettingKey &key, int value)
{
    ini.writeInteger(key.section, key.key, value);
}

const char *flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace

void StartupSettings::applyFirst(const IniFile &ini, SettingsModel &model)
{
    model.windowTop = readNumber(ini, Setting::WindowTop);
    model.windowLeft = readNumber(ini, Setting::WindowLeft);

    const int placement = readNumber(ini, Setting::Placement);
    const int unit = readNumber(ini, Setting::Unit);
    const int frequency = readNumber(ini, Setting::Frequency);
    const int order = readNumber(ini, Setting::Order);
    const int download = readNumber(ini, Setting::Download);
    const int minimized = readNumber(ini, Setting::Minimized);
    const int popup = readNumber(ini, Setting::Popup);
    model.sameOnBothScreens = readNumber(ini, Setting::Screen) == 2;
    model.owner = readText(ini, Setting::Owner);

    if (placement >= 2 && placement <= 4)
        model.placement = static_cast<Placement>(placement);

    switch (unit) {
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

    if (order == 1)
        model.randomOrder = true;
    else if (order == 2)
        model.randomOrder = false;

    model.download = download == 1;
    model.minimized = minimized == 1;
    model.popup = popup == 1;

    model.Edit1 = std::to_string(readNumber(ini, Setting::Image));
    model.Edit5 = readText(ini, Setting::ImageId);
}

std::string StartupSettings::languageName(const IniFile &ini)
{
    return readText(ini, Setting::Language);
}

void StartupSettings::applyRemaining(const IniFile &ini, SettingsModel &model)
{
    model.updateDate = readText(ini, Setting::UpdateDate);
    model.cpuLineShown = readText(ini, Setting::Cpu) != "0";
    model.cpuLimit = kCpuLimitRange.clamp(readNumber(ini, Setting::CpuLoad));
    model.updateDays = kUpdateDaysRange.clamp(readNumber(ini, Setting::UpdateDays));
    model.checkVersion = readText(ini, Setting::UpdateVersion) != "0";
    model.checkPictures = readText(ini, Setting::UpdatePictures) != "0";

    CalendarChoices &calendar = model.calendar;
    calendar.show = readText(ini, Setting::CalendarShow) == "1";
    const int corner = readNumber(ini, Setting::CalendarCorner);
    if (corner >= 1 && corner <= 4)
        calendar.corner = static_cast<CalendarCorner>(corner);
    calendar.leftMonitor = readText(ini, Setting::CalendarMonitor) == "1";
    const int day = readNumber(ini, Setting::CalendarWeekStart);
    calendar.weekStartText = day >= 1 && day <= static_cast<int>(calendar.weekdayNames.size())
                                 ? calendar.weekdayNames[static_cast<std::size_t>(day - 1)]
                                 : std::string();
    calendar.showMonth = readText(ini, Setting::CalendarShowMonth) != "0";
    calendar.showYear = readText(ini, Setting::CalendarShowYear) != "0";
    calendar.showBorder = readText(ini, Setting::CalendarShowBorder) != "0";
    calendar.showToday = readText(ini, Setting::CalendarShowToday) != "0";

    model.makerSite = readText(ini, Setting::MakerSite);
    model.makerMail = readText(ini, Setting::MakerMail);
}

void StartupSettings::readNextMoment(const IniFile &ini, SettingsModel &model)
{
    model.nextDate = readText(ini, Setting::NextDate);
    model.nextTime = readText(ini, Setting::NextTime);
}

std::optional<int> weekStartItem(const CalendarChoices &calendar)
{
    for (std::size_t i = 0; i < calendar.weekdayNames.size(); ++i) {
        if (calendar.weekdayNames[i] == calendar.weekStartText)
            return static_cast<int>(i) + 1;
    }
    return std::nullopt;
}

void writeAllSettings(IniFile &ini, const SettingsModel &model, const std::optional<WindowGeometry> &window)
{
    if (window) {
        write(ini, Setting::WindowTop, window->top);
        write(ini, Setting::WindowLeft, window->left);
        write(ini, Setting::WindowWidth, window->width);
        write(ini, Setting::WindowHeight, window->height);
    }

    write(ini, Setting::Placement, static_cast<int>(model.placement));

    int unit = 1;
    int frequency = 15;
    switch (model.unit) {
    case ChangeUnit::Minutes:
        frequency = model.minutes;
        break;
    case ChangeUnit::Hours:
        unit = 2;
        frequency = model.hours;
        break;
    case ChangeUnit::Days:
        unit = 3;
        frequency = model.days;
        break;
    case ChangeUnit::NotAutomatic:
        unit = 4;
        break;
    }
    write(ini, Setting::Unit, unit);
    write(ini, Setting::Frequency, frequency);
    write(ini, Setting::Order, model.randomOrder ? 1 : 2);
    write(ini, Setting::Download, model.download ? 1 : 0);
    write(ini, Setting::Minimized, model.minimized ? 1 : 0);
    write(ini, Setting::Popup, model.popup ? 1 : 0);

    write(ini, Setting::Image, IniFile::parseInteger(model.Edit1).value_or(0));
    write(ini, Setting::ImageId, model.Edit5);
    write(ini, Setting::Screen, model.sameOnBothScreens ? "2" : "1");

    write(ini, Setting::Owner, model.owner);
    write(ini, Setting::Language, model.language);

    write(ini, Setting::Cpu, flag(model.cpuLineShown));
    write(ini, Setting::CpuLoad, model.cpuLimit);
    write(ini, Setting::UpdateVersion, flag(model.checkVersion));
    write(ini, Setting::UpdatePictures, flag(model.checkPictures));
    write(ini, Setting::UpdateDays, model.updateDays);

    const CalendarChoices &calendar = model.calendar;
    write(ini, Setting::CalendarShow, flag(calendar.show));
    write(ini, Setting::CalendarCorner, static_cast<int>(calendar.corner));
    write(ini, Setting::CalendarMonitor, calendar.leftMonitor ? "1" : "2");
    if (const auto item = weekStartItem(calendar))
        write(ini, Setting::CalendarWeekStart, *item);
    write(ini, Setting::CalendarShowMonth, flag(calendar.showMonth));
    write(ini, Setting::CalendarShowYear, flag(calendar.showYear));
    write(ini, Setting::CalendarShowBorder, flag(calendar.showBorder));
    write(ini, Setting::CalendarShowToday, flag(calendar.showToday));

    write(ini, Setting::MakerSite, model.makerSite);
    write(ini, Setting::MakerMail, model.makerMail);
}

} // namespace tolvan

namespace tolvan {

void writeSettingsNow(const std::string &configPath,
                      std::initializer_list<std::pair<SettingKey, std::string>> values)
{
    IniFile ini = IniFile::load(configPath);
    for (const auto &[key, value] : values)
        write(ini, key, value);
    ini.save(configPath);
}

} // namespace tolvan
