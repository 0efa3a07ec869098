/*
 * Tests the settings model that start-up builds from a config text, and the full save that writes
 * it back. Each test feeds an ini text through startFrom, or a model through writeAllSettings, and
 * compares the resulting fields or the written text. An empty text yields the defaults, and
 * unexpected values show which settings are kept, clamped or read as flags. A save followed by a
 * new start must give back the changed fields, and the key table must list each section and key
 * pair once.
 */
#include "core/settings_file.h"
#include "core/settings_keys.h"
#include "unit/settings_start.h"

#include <gtest/gtest.h>

#include <set>

using namespace tolvan;

// An empty text has no sections, so each checked field shows the value start-up settles on when
// its key is missing.
TEST(SettingsFile, NoFileGivesTheDefaults)
{
    const SettingsModel model = startFrom("");
    EXPECT_EQ(model.windowTop, 0);
    EXPECT_EQ(model.windowLeft, 0);
    EXPECT_EQ(model.placement, Placement::Vullend);
    EXPECT_EQ(model.unit, ChangeUnit::Minutes);
    EXPECT_EQ(model.minutes, 5);
    EXPECT_TRUE(model.randomOrder);
    EXPECT_TRUE(model.download && model.minimized && model.popup);
    EXPECT_TRUE(model.sameOnBothScreens);
    EXPECT_EQ(model.owner, "Gebruiker");
    EXPECT_EQ(model.Edit1, "0");
    EXPECT_EQ(model.Edit5, "");
    EXPECT_EQ(model.language, "Niet aanwezig?");
    EXPECT_EQ(model.cpuLimit, 90);
    EXPECT_FALSE(model.cpuLineShown);
    EXPECT_TRUE(model.checkVersion && model.checkPictures);
    EXPECT_EQ(model.updateDays, 7);
    EXPECT_EQ(model.updateDate, "1-1-2009");
    EXPECT_TRUE(model.calendar.show);
    EXPECT_EQ(model.calendar.corner, CalendarCorner::TopLeft);
    EXPECT_TRUE(model.calendar.leftMonitor);
    EXPECT_EQ(model.calendar.weekStartText, "zondag");
    EXPECT_TRUE(model.calendar.showMonth && model.calendar.showYear && model.calendar.showBorder &&
                model.calendar.showToday);
    EXPECT_EQ(model.nextDate, "01-01-2010");
    EXPECT_EQ(model.nextTime, "00:00:00");
    EXPECT_EQ(model.makerSite, "https://www.vorne-software.nl/");
    EXPECT_EQ(model.makerMail, "info@vorne-software.nl");
}

// Each key holds a value outside what it expects, and the flag keys do not share one rule.
// download=2 and screen=3 read as off while showtoday=2 and cpu=x read as on, so each expectation
// pins down that key's own comparison. Numbers outside their items (plaatsing, plaats, wisseling)
// leave the designed value. dagen=2 leaves updateDays at 7, and dag=8, past the seven weekday
// names, gives an empty weekStartText.
TEST(SettingsFile, UnexpectedValuesFollowTheFlagRules)
{
    const SettingsModel model = startFrom("[settings]\nplaatsing=7\nwisseling=9\nfrequentie=abc\nvolgorde=5\n"
                                          "download=2\nminimized=yes\npopup=1\nscreen=3\ncpu=x\ncpuload=250\n"
                                          "updatever=0\nupdatewal=\n"
                                          "[update]\ndagen=2\n"
                                          "[kalender]\ntoon=yes\nplaats=0\nmonitor=3\ndag=8\nshowmaand=0\nshowtoday=2\n");
    EXPECT_EQ(model.placement, Placement::Vullend) << "stays as designed";
    EXPECT_EQ(model.unit, ChangeUnit::Minutes);
    EXPECT_TRUE(model.randomOrder);
    EXPECT_FALSE(model.download);
    EXPECT_TRUE(model.minimized) << "not an integer: the default 1";
    EXPECT_TRUE(model.popup);
    EXPECT_FALSE(model.sameOnBothScreens);
    EXPECT_TRUE(model.cpuLineShown) << "anything but 0 is on";
    EXPECT_EQ(model.cpuLimit, 100) << "clamped like the up-down";
    EXPECT_FALSE(model.checkVersion);
    EXPECT_TRUE(model.checkPictures);
    EXPECT_EQ(model.updateDays, 7);
    EXPECT_FALSE(model.calendar.show) << "anything but 1 is Nee";
    EXPECT_EQ(model.calendar.corner, CalendarCorner::TopRight) << "stays as designed";
    EXPECT_FALSE(model.calendar.leftMonitor);
    EXPECT_EQ(model.calendar.weekStartText, "") << "no such item";
    EXPECT_FALSE(model.calendar.showMonth);
    EXPECT_TRUE(model.calendar.showToday);
}

// The unit key picks which up-down receives frequentie, while the other two keep their defaults
// (minutes 5, hours 1, days 1). Unit 4 is NotAutomatic and leaves all three alone. Unit 2 with 40
// shows the hour up-down clamped to 23.
TEST(SettingsFile, UnitSetsItsOwnUpDown)
{
    const struct {
        int unit;
        int frequency;
        ChangeUnit expected;
        int minutes, hours, days;
    } cases[] = {{1, 30, ChangeUnit::Minutes, 30, 1, 1}, {2, 3, ChangeUnit::Hours, 5, 3, 1},
                 {3, 31, ChangeUnit::Days, 5, 1, 31}, {4, 8, ChangeUnit::NotAutomatic, 5, 1, 1},
                 {2, 40, ChangeUnit::Hours, 5, 23, 1}};
    for (const auto &c : cases) {
        // Only these two keys are given, so each case isolates the unit and the frequency from
        // every other setting.
        const SettingsModel model = startFrom("[settings]\nwisseling=" + std::to_string(c.unit) +
                                              "\nfrequentie=" + std::to_string(c.frequency) + "\n");
        EXPECT_EQ(model.unit, c.expected) << c.unit;
        EXPECT_EQ(model.minutes, c.minutes) << c.unit;
        EXPECT_EQ(model.hours, c.hours) << c.unit;
        EXPECT_EQ(model.days, c.days) << c.unit;
    }
}

// The full save writes the sections in a fixed order, with CR LF line ends and a blank line
// between sections. The expected text fixes the codes: Overlappend as plaatsing=4, NotAutomatic as
// wisseling=4 and non-random order as volgorde=2, with frequentie written as 15 while the unit is
// NotAutomatic. No [next] section appears, since its keys are only read.
TEST(SettingsFile, FullSaveWritesEveryKeyInOrder)
{
    SettingsModel model = startFrom("");
    model.unit = ChangeUnit::NotAutomatic;
    model.placement = Placement::Overlappend;
    model.randomOrder = false;
    model.Edit1 = "12";
    model.Edit5 = "0912149010001";
    IniFile ini;
    // The geometry supplies the [scherm] values 10, 20, 700 and 500, written as boven, links,
    // breed and hoog in that order.
    writeAllSettings(ini, model, WindowGeometry{10, 20, 700, 500});
    EXPECT_EQ(ini.text(), "[scherm]\r\nboven=10\r\nlinks=20\r\nbreed=700\r\nhoog=500\r\n\r\n"
                          "[settings]\r\nplaatsing=4\r\nwisseling=4\r\nfrequentie=15\r\nvolgorde=2\r\n"
                          "download=1\r\nminimized=1\r\npopup=1\r\nimage=12\r\nimgnum=0912149010001\r\n"
                          "screen=2\r\ncpu=0\r\ncpuload=90\r\nupdatever=1\r\nupdatewal=1\r\n\r\n"
                          "[info]\r\ncollectie=Gebruiker\r\n\r\n[taal]\r\ntaal=Niet aanwezig?\r\n\r\n"
                          "[update]\r\ndagen=7\r\n\r\n"
                          "[kalender]\r\ntoon=1\r\nplaats=1\r\nmonitor=1\r\ndag=1\r\nshowmaand=1\r\n"
                          "showjaar=1\r\nshowborder=1\r\nshowtoday=1\r\n\r\n"
                          "[maker]\r\nsite=https://www.vorne-software.nl/\r\nmail=info@vorne-software.nl\r\n");
}

// A save over an existing file must keep what it has no value for. Without a geometry the [scherm]
// keys stay. A weekStartText matching none of the weekday names leaves kalender/dag at 3. The
// [next] keys survive because the full save never writes them.
TEST(SettingsFile, SaveKeepsWhatItMustNotWrite)
{
    SettingsModel model = startFrom("");
    model.calendar.weekStartText = "someday"; // none of the items
    IniFile ini = IniFile::fromText("[scherm]\nboven=5\nlinks=6\n[kalender]\ndag=3\n[next]\ndatum=02-03-2026\n");
    writeAllSettings(ini, model, std::nullopt); // window maximised or hidden
    EXPECT_EQ(ini.readString("scherm", "boven", ""), "5");
    EXPECT_EQ(ini.readString("scherm", "links", ""), "6");
    EXPECT_EQ(ini.readString("kalender", "dag", ""), "3");
    EXPECT_EQ(ini.readString("next", "datum", ""), "02-03-2026");
}

// Each changed field must survive writeAllSettings followed by startFrom, including texts holding
// ':' and '@' that have to come back unchanged.
TEST(SettingsFile, SaveThenStartGivesTheSameModel)
{
    SettingsModel model = startFrom("");
    model.placement = Placement::Centreren;
    model.unit = ChangeUnit::Hours;
    model.hours = 7;
    model.popup = false;
    model.sameOnBothScreens = false;
    model.owner = "An";
    model.cpuLineShown = true;
    model.cpuLimit = 40;
    model.calendar.corner = CalendarCorner::BottomRight;
    model.calendar.leftMonitor = false;
    model.calendar.weekStartText = "maandag";
    model.calendar.showYear = false;
    model.makerSite = "http://127.0.0.1:8080/";
    model.makerMail = "someone@example.org";
    IniFile ini;
    writeAllSettings(ini, model, std::nullopt);
    SettingsModel again = startFrom(ini.text());
    // The window position is copied across before the checks, so only the saved settings are
    // compared.
    again.windowTop = model.windowTop;
    again.windowLeft = model.windowLeft;
    EXPECT_EQ(again.placement, model.placement);
    EXPECT_EQ(again.unit, model.unit);
    EXPECT_EQ(again.hours, 7);
    EXPECT_FALSE(again.popup);
    EXPECT_FALSE(again.sameOnBothScreens);
    EXPECT_EQ(again.owner, "An");
    EXPECT_TRUE(again.cpuLineShown);
    EXPECT_EQ(again.cpuLimit, 40);
    EXPECT_EQ(again.calendar.corner, CalendarCorner::BottomRight);
    EXPECT_FALSE(again.calendar.leftMonitor);
    EXPECT_EQ(again.calendar.weekStartText, "maandag");
    EXPECT_FALSE(again.calendar.showYear);
    EXPECT_EQ(again.makerSite, "http://127.0.0.1:8080/");
    EXPECT_EQ(again.makerMail, "someone@example.org");
}

// Inserting each section and key pair into a set fails on a repeat. The count of 36 fixes the
// table's size, so an added or dropped key shows here.
TEST(SettingsFile, KeyTableHasNoDuplicates)
{
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto &key : Setting::All)
        EXPECT_TRUE(seen.emplace(key.section, key.key).second) << key.section << "/" << key.key;
    EXPECT_EQ(seen.size(), 36u);
}
