#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tolvan {

enum class Placement { Centreren = 2, Vullend = 3, Overlappend = 4 };
enum class ChangeUnit { Minutes = 1, Hours = 2, Days = 3, NotAutomatic = 4 };
enum class CalendarCorner { TopLeft = 1, BottomLeft = 2, TopRight = 3, BottomRight = 4 };

// Range of an up-down control; a position outside it is clamped, as the control does.
struct UpDownRange {
    int minimum;
    int maximum;
    int clamp(int value) const { return value < minimum ? minimum : (value > maximum ? maximum : value); }
};

inline constexpr UpDownRange kMinutesRange{5, 59};
inline constexpr UpDownRange kHoursRange{1, 23};
inline constexpr UpDownRange kDaysRange{1, 31};
inline constexpr UpDownRange kCpuLimitRange{0, 100};
inline constexpr UpDownRange kUpdateDaysRange{7, 31};

// The calendar page's choices.
struct CalendarChoices {
    bool show = true;                                 // "Ja" / "Nee"
    CalendarCorner corner = CalendarCorner::TopRight; // as designed
    bool leftMonitor = true;                          // "Links" / "Rechts"
    std::string weekStartText;                        // text of the week-start box
    std::vector<std::string> weekdayNames;            // its items, Sunday to Saturday
    bool showMonth = true;
    bool showYear = true;
    bool showBorder = true;
    bool showToday = true;

    bool operator==(const CalendarChoices &) const = default;
};

// The settings while the program runs: the state of the controls of the settings
// and calendar pages and of the hidden fields, with their designed initial values.
// Start-up fills it from "config.ini"; the full save writes it back.
struct SettingsModel {
    int windowTop = 138;
    int windowLeft = 280;

    Placement placement = Placement::Vullend;
    ChangeUnit unit = ChangeUnit::Minutes;
    int minutes = 5; // UpDown1
    int hours = 1;   // UpDown2
    int days = 1;    // UpDown3
    bool randomOrder = true;
    bool download = true;  // CheckBox1
    bool minimized = true; // CheckBox2
    bool popup = false;    // CheckBox3
    bool sameOnBothScreens = true; // "2 x dezelfde"
    std::string owner;             // Edit6
    std::string Edit1 = "0";       // index of the current picture in the rotation list
    std::string Edit5;             // image id of the current picture
    std::string language = "Nederlands"; // text of ComboBox1

    std::string updateDate; // next online check, as stored
    bool cpuLineShown = false; // CheckBox6
    int cpuLimit = 50;         // UpDown4
    int updateDays = 7;        // UpDown5
    bool checkVersion = true;  // CheckBox4
    bool checkPictures = true; // CheckBox5

    CalendarChoices calendar;

    std::string nextDate; // section "next": date and time of the next automatic change
    std::string nextTime;

    std::string makerSite;    // the maker's site address, with a trailing "/"
    std::string makerMail;    // the maker's contact mail address

    bool operator==(const SettingsModel &) const = default;
};

} // namespace tolvan
