// The rules of the online check without network or window: the check file's keys
// and fallbacks, the due date, the links that may open, the pop-up's lines and slide.

#include "core/ini_file.h"
#include "online/check_dates.h"
#include "online/check_file.h"
#include "online/popup_geometry.h"
#include "online/web_address.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvan {
namespace {

// The site every fallback link is built on: each fallback's third line is this followed by
// "tolvan/".
constexpr const char *kSite = "https://www.vorne-software.nl/";

// The [tolvan] keys start with a capital while the [WALLPAPERS] section and its keys are written
// otherwise, yet both are read below, so these names are matched without regard to case.
const char *kCompleteCheckFile = "[tolvan]\r\n"
                                 "datum=01-06-2009\r\n"
                                 "Nederlands1=Versie 2.0\r\nNederlands2=Nu te downloaden\r\n"
                                 "NederlandsUrl=https://example.nl/nl/versie\r\n"
                                 "English1=Version 2.0\r\nEnglish2=Download now\r\n"
                                 "EnglishUrl=https://example.nl/en/version\r\n"
                                 "[WALLPAPERS]\r\n"
                                 "nederlands1=Zomer\r\nnederlands2=Twaalf nieuwe\r\n"
                                 "nederlandsurl=https://example.nl/nl/zomer\r\n"
                                 "english1=Summer\r\nenglish2=Twelve new\r\nenglishurl=https://example.nl/en/summer\r\n";

// What readCheckFile gives for each group of lines when the file lacks them or is no ini file at
// all.
const CheckLines kVersionFallback{"Nieuwe versie", "Download", std::string(kSite) + "tolvan/"};
const CheckLines kPicturesFallback{"Nieuwe Afbeeldingen", "Ga naar site", std::string(kSite) + "tolvan/"};

TEST(CheckFile, TheInterfaceLanguagePicksTheKeys)
{
    const IniFile file = IniFile::fromText(kCompleteCheckFile);
    struct Case {
        const char *language;
        CheckLines version;
        CheckLines pictures;
    };
    // Nederlands picks the Dutch keys, while Deutsch and a lower-case nederlands both get the
    // English ones, even though the ini keys themselves ignore case.
    const Case cases[] = {
        {"Nederlands", {"Versie 2.0", "Nu te downloaden", "https://example.nl/nl/versie"},
         {"Zomer", "Twaalf nieuwe", "https://example.nl/nl/zomer"}},
        {"English", {"Version 2.0", "Download now", "https://example.nl/en/version"},
         {"Summer", "Twelve new", "https://example.nl/en/summer"}},
        {"Deutsch", {"Version 2.0", "Download now", "https://example.nl/en/version"},
         {"Summer", "Twelve new", "https://example.nl/en/summer"}},
        {"nederlands", {"Version 2.0", "Download now", "https://example.nl/en/version"},
         {"Summer", "Twelve new", "https://example.nl/en/summer"}},
    };
    for (const Case &c : cases) {
        const CheckFileTexts texts = readCheckFile(file, checkLanguageWord(c.language), kSite);
        EXPECT_EQ(texts.version, c.version) << c.language;
        EXPECT_EQ(texts.pictures, c.pictures) << c.language;
    }
}

TEST(CheckFile, MissingKeysAndFilesThatAreNoIniFileGiveTheFallbacks)
{
    // Each section falls back on its own: the version lines come from the file while the missing
    // pictures section gives kPicturesFallback.
    const std::string withoutPictures =
        "[tolvan]\r\nEnglish1=Version 2.0\r\nEnglish2=Download now\r\nEnglishUrl=https://example.nl/v\r\n";
    const CheckFileTexts partial = readCheckFile(IniFile::fromText(withoutPictures), "English", kSite);
    EXPECT_EQ(partial.version, (CheckLines{"Version 2.0", "Download now", "https://example.nl/v"}));
    EXPECT_EQ(partial.pictures, kPicturesFallback);

    // An HTML error page that mentions [tolvan] in its body, PNG bytes whose explicit length of 28
    // keeps the zero bytes in the string, and an empty answer.
    const std::string notIni[] = {
        "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body>[tolvan]</body></html>",
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe[tolvan\n=\n", 28),
        "",
    };
    for (const std::string &text : notIni) {
        const CheckFileTexts texts = readCheckFile(IniFile::fromText(text), "Nederlands", kSite);
        EXPECT_EQ(texts.version, kVersionFallback);
        EXPECT_EQ(texts.pictures, kPicturesFallback);
    }
}

TEST(CheckDates, TheAutomaticCheckIsDueAfterMidnightOfTheStoredDate)
{
    // One second either side of the midnight that starts the stored day, 17 June.
    const QDateTime dayBefore(QDate(2009, 6, 16), QTime(23, 59, 59));
    const QDateTime onTheDay(QDate(2009, 6, 17), QTime(0, 0, 1));
    struct Case {
        bool version, pictures;
        const char *stored;
        QDateTime now;
        bool due;
    };
    // The check is due only when at least one of the two choices is on and now lies strictly after
    // midnight of the stored date, so 00:00:00 on that day is not yet due.
    const Case cases[] = {
        {true, true, "17-06-2009", dayBefore, false},
        {true, true, "17-06-2009", onTheDay, true},
        {true, true, "17-06-2009", QDateTime(QDate(2009, 6, 17), QTime(0, 0)), false}, // later than, not at
        {true, false, "17-06-2009", onTheDay, true},
        {false, true, "17-06-2009", onTheDay, true},
        {false, false, "17-06-2009", onTheDay, false},
        {true, true, "1-1-2009", dayBefore, true},     // the default: a new installation checks at once
        {true, true, "gisteren", dayBefore, true},     // unreadable counts as the default
        {false, false, "1-1-2009", onTheDay, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isCheckDue(c.version, c.pictures, c.stored, c.now), c.due)
            << c.stored << " at " << c.now.toString().toStdString() << " " << c.version << c.pictures;
}

TEST(CheckDates, NextDateIsTodayPlusTheDays)
{
    // The date is written day-month-year with two-digit day and month; 28 December 2009 plus 31
    // days crosses the year into 28-01-2010.
    EXPECT_EQ(nextCheckDate(QDate(2009, 6, 10), 7), "17-06-2009");
    EXPECT_EQ(nextCheckDate(QDate(2009, 12, 28), 31), "28-01-2010");
}

TEST(WebAddress, OnlyHttpAndHttpsAddressesOpen)
{
    // Leading and trailing spaces are dropped and the scheme is compared without regard to case.
    for (const char *text : {"https://www.vorne-software.nl/tolvan/", "http://example.org/a?b=c", " HTTPS://Example.org "})
        EXPECT_TRUE(webAddress(QString::fromUtf8(text))) << text;
    for (const char *text : {"Label5", "", "/etc/passwd", "file:///etc/passwd", "javascript:alert(1)",
                             "mailto:info@vorne-software.nl", "ftp://example.org/x", "http://", "https:///pad",
                             "C:\\Windows\\notepad.exe", "smb://host/share"})
        EXPECT_FALSE(webAddress(QString::fromUtf8(text))) << text;
}

TEST(PopupGeometry, TaskbarIsThePanelAlongTheBottomEdgeOnly)
{
    const QRect monitor(0, 0, 1024, 768);
    // The height is the gap between the available area's bottom and the monitor's: 768 minus 738
    // gives 30, a panel only at the top or left leaves no gap, and with panels at both edges only
    // the bottom one counts, 768 minus (24 + 714).
    EXPECT_EQ(taskbarHeight(monitor, QRect(0, 0, 1024, 738)), 30);
    EXPECT_EQ(taskbarHeight(monitor, monitor), 0);
    EXPECT_EQ(taskbarHeight(monitor, QRect(0, 30, 1024, 738)), 0) << "a panel at the top";
    EXPECT_EQ(taskbarHeight(monitor, QRect(48, 0, 976, 768)), 0) << "a panel on the left";
    EXPECT_EQ(taskbarHeight(monitor, QRect(0, 24, 1024, 714)), 30) << "panels at the top and the bottom";
}

TEST(PopupGeometry, RisesOutOfA30PixelTaskbarAndSinksBack)
{
    // On a 1024 by 768 monitor with a 30-pixel taskbar the hidden line is the taskbar's top, 768 -
    // 30 = 738, and the resting line lies 102 pixels higher at 636.
    const PopupLines lines = popupLines(QRect(0, 0, 1024, 768), 30);
    EXPECT_EQ(lines.left, 702);
    EXPECT_EQ(lines.hidden, 738);
    EXPECT_EQ(lines.resting, 636);

    int top = lines.hidden;
    int steps = 0;
    // A default SlideStep is not stopped, so the loop takes its first step; each step moves one
    // pixel, 102 steps from 738 to 636, and the bound of 200 ends a slide that never stops.
    for (SlideStep step; !step.stop; ++steps) {
        step = slideStep(PopupDirection::Rising, top, lines);
        top = step.top;
        EXPECT_FALSE(step.close);
        ASSERT_LT(steps, 200);
    }
    EXPECT_EQ(top, 636);
    EXPECT_EQ(steps, 102);

    SlideStep step;
    for (steps = 0; !step.stop; ++steps) {
        step = slideStep(PopupDirection::Sinking, top, lines);
        top = step.top;
        ASSERT_LT(steps, 200);
    }
    // Only the sinking slide ends by asking for the pop-up to close.
    EXPECT_TRUE(step.close);
    EXPECT_EQ(top, 738);
    EXPECT_EQ(steps, 102);
}

TEST(PopupGeometry, ASlideEndsWhenTheLinesMoveDuringIt)
{
    // The taskbar grew while the pop-up rose past its new resting line.
    const PopupLines lines = popupLines(QRect(0, 0, 1024, 768), 60);
    // A top of 600 is already above the resting line a 60-pixel taskbar gives, so the first rising
    // step stops.
    EXPECT_TRUE(slideStep(PopupDirection::Rising, 600, lines).stop);
    // A withdrawal while it is hidden moves it one pixel and ends at once.
    const SlideStep hidden = slideStep(PopupDirection::Sinking, lines.hidden, lines);
    EXPECT_TRUE(hidden.stop);
    EXPECT_EQ(hidden.top, lines.hidden + 1);
    // A first monitor that does not start at 0,0 keeps the pop-up on it.
    EXPECT_EQ(popupLines(QRect(1280, 0, 1024, 768), 0).left, 1280 + 702);
}

} // namespace
} // namespace tolvan
