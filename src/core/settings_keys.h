#pragma once

#include "core/maker.h"

#include <array>
#include <string>

namespace tolvan {

// Every key of "config.ini", with its section and default. The settings table
// (settings_table.h) says for each setting of the model how it is stored under its key.
struct SettingKey {
    const char *section;
    const char *key;
    const char *fallback; // the default; "" where the key has none
};

namespace Setting {
inline constexpr SettingKey WindowTop{"scherm", "boven", "0"};
inline constexpr SettingKey WindowLeft{"scherm", "links", "0"};
inline constexpr SettingKey WindowWidth{"scherm", "breed", ""};
inline constexpr SettingKey WindowHeight{"scherm", "hoog", ""};
inline constexpr SettingKey Placement{"settings", "plaatsing", "3"};
inline constexpr SettingKey Unit{"settings", "wisseling", "1"};
inline constexpr SettingKey Frequency{"settings", "frequentie", "5"};
inline constexpr SettingKey Order{"settings", "volgorde", "1"};
inline constexpr SettingKey Download{"settings", "download", "1"};
inline constexpr SettingKey Minimized{"settings", "minimized", "1"};
inline constexpr SettingKey Popup{"settings", "popup", "1"};
inline constexpr SettingKey Screen{"settings", "screen", "2"};
inline constexpr SettingKey Image{"settings", "image", "0"};
inline constexpr SettingKey ImageId{"settings", "imgnum", ""};
inline constexpr SettingKey Cpu{"settings", "cpu", "0"};
inline constexpr SettingKey CpuLoad{"settings", "cpuload", "90"};
inline constexpr SettingKey UpdateVersion{"settings", "updatever", "1"};
inline constexpr SettingKey UpdatePictures{"settings", "updatewal", "1"};
inline constexpr SettingKey Owner{"info", "collectie", "Gebruiker"};
inline constexpr SettingKey Language{"taal", "taal", "Niet aanwezig?"};
inline constexpr SettingKey UpdateDate{"update", "datum", "1-1-2009"};
inline constexpr SettingKey UpdateDays{"update", "dagen", "7"};
inline constexpr SettingKey ProgramDate{"update", "progdat", ""};  // default: today
inline constexpr SettingKey PicturesDate{"update", "walldat", ""}; // default: today
inline constexpr SettingKey CalendarShow{"kalender", "toon", "1"};
inline constexpr SettingKey CalendarCorner{"kalender", "plaats", "1"};
inline constexpr SettingKey CalendarMonitor{"kalender", "monitor", "1"};
inline constexpr SettingKey CalendarWeekStart{"kalender", "dag", "1"};
inline constexpr SettingKey CalendarShowMonth{"kalender", "showmaand", "1"};
inline constexpr SettingKey CalendarShowYear{"kalender", "showjaar", "1"};
inline constexpr SettingKey CalendarShowBorder{"kalender", "showborder", "1"};
inline constexpr SettingKey CalendarShowToday{"kalender", "showtoday", "1"};
inline constexpr SettingKey NextDate{"next", "datum", "01-01-2010"};
inline constexpr SettingKey NextTime{"next", "tijd", "00:00:00"};
inline constexpr SettingKey MakerSite{"maker", "site", kMakerSite};
inline constexpr SettingKey MakerMail{"maker", "mail", kMakerContact};

inline constexpr std::array All{
    WindowTop, WindowLeft, WindowWidth, WindowHeight, Placement, Unit, Frequency, Order, Download,
    Minimized, Popup, Screen, Image, ImageId, Cpu, CpuLoad, UpdateVersion, UpdatePictures, Owner,
    Language, UpdateDate, UpdateDays, ProgramDate, PicturesDate, CalendarShow, CalendarCorner,
    CalendarMonitor, CalendarWeekStart, CalendarShowMonth, CalendarShowYear, CalendarShowBorder,
    CalendarShowToday, NextDate, NextTime, MakerSite, MakerMail};
} // namespace Setting

} // namespace tolvan
