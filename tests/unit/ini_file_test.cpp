/*
 * Checks IniFile reading, integer parsing, in-place writing and saving against literal texts. Each
 * test builds an IniFile from text, or loads one from a TempFolder, then queries or edits it and
 * compares single values or the whole text. Section and key names match regardless of case. A save
 * must leave no "config.ini.tmp" behind, and must throw IoError when that name is already taken.
 */
#include "core/ini_file.h"
#include "core/io_error.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using tolvan::IniFile;

TEST(IniFile, ReadsWithProfileRules)
{
    // The text mixes CRLF and LF endings and repeats both a key and a section, so the assertions
    // below fix which occurrence a lookup returns.
    const IniFile ini = IniFile::fromText("[MainForm]\r\n"
                                          "  Tab1 =  Collections  \r\n"
                                          "Tab1=second wins not\r\n"
                                          "[Overige]\n"
                                          "Msg3= wil verwijderen?\n"
                                          "Msg2=\" quoted blank \"\n"
                                          "Single='x'\n"
                                          "Empty=\n"
                                          "[mainform]\n"
                                          "Tab2=from the second section\n");
    // "mainform"/"MainForm" and "TAB1"/"Tab1" match regardless of case, and the blanks around key
    // and value are dropped.
    EXPECT_EQ(ini.readString("mainform", "TAB1", "d"), "Collections");
    // Tab2 exists only in the second [mainform], so the lookup stops at the first matching section
    // and falls back to the default.
    EXPECT_EQ(ini.readString("MainForm", "Tab2", "default"), "default") << "the first matching section wins";
    EXPECT_EQ(ini.readString("Overige", "Msg3", "d"), "wil verwijderen?");
    // The double quotes are removed but the blanks inside them are kept.
    EXPECT_EQ(ini.readString("Overige", "Msg2", "d"), " quoted blank ");
    EXPECT_EQ(ini.readString("Overige", "Single", "d"), "x");
    EXPECT_EQ(ini.readString("Overige", "Empty", "d"), "") << "an empty value is a value";
    EXPECT_EQ(ini.readString("Overige", "Missing", "d"), "d");
    EXPECT_EQ(ini.readString("Nowhere", "Tab1", "d"), "d");
}

TEST(IniFile, ValuesAreCutAt2047Characters)
{
    const IniFile ini = IniFile::fromText("[s]\nk=" + std::string(3000, 'a') + "\n");
    EXPECT_EQ(ini.readString("s", "k", "").size(), 2047u);
}

TEST(IniFile, IntegersAreDecimalOrHexadecimal)
{
    // "12abc", "abc", "0x" and "99999999999" (past the int range) all give the default 99, while "
    // 8 " gives 8 because the blanks are trimmed first.
    const struct {
        const char *text;
        int expected;
    } cases[] = {{"42", 42}, {"-7", -7}, {"0x1F", 31}, {"0X10", 16}, {"12abc", 99}, {"", 99},
                 {"abc", 99}, {"0x", 99}, {"99999999999", 99}, {" 8 ", 8}};
    for (const auto &c : cases) {
        const IniFile ini = IniFile::fromText(std::string("[s]\nk=") + c.text + "\n");
        EXPECT_EQ(ini.readInteger("s", "k", 99), c.expected) << c.text;
    }
}

TEST(IniFile, WriteKeepsEveryOtherLine)
{
    IniFile ini = IniFile::fromText("; comment\r\n[settings]\r\nPlaatsing=4\r\nother = x\r\n\r\n[next]\r\ndatum=1\r\n");
    // The existing line is replaced in place and spelled as passed here ("plaatsing"), keeping its
    // CRLF ending.
    ini.writeString("SETTINGS", "plaatsing", "2");
    // A new key in an existing section goes after that section's last line, before the blank line
    // that separates sections.
    ini.writeString("settings", "volgorde", "1");
    // An unknown section is appended at the end, after a blank line.
    ini.writeString("kalender", "toon", "0");
    EXPECT_EQ(ini.text(), "; comment\r\n[settings]\r\nplaatsing=2\r\nother = x\r\nvolgorde=1\r\n\r\n"
                          "[next]\r\ndatum=1\r\n\r\n[kalender]\r\ntoon=0\r\n");
}

TEST(IniFile, SaveIsAllOrNothing)
{
    TempFolder folder;
    folder.write("config.ini", "[a]\r\nb=1\r\n");
    IniFile ini = IniFile::load(folder.file("config.ini"));
    ini.writeInteger("a", "b", 2);
    ini.save(folder.file("config.ini"));
    EXPECT_EQ(folder.read("config.ini"), "[a]\r\nb=2\r\n");
    EXPECT_FALSE(folder.exists("config.ini.tmp"));

    // A temporary file that cannot be made (a folder stands in its way) leaves the
    // old file complete and says so.
    ASSERT_EQ(::mkdir(folder.file("config.ini.tmp").c_str(), 0700), 0);
    // With the temporary name blocked by a folder, this save throws and config.ini still holds
    // b=2.
    ini.writeInteger("a", "b", 3);
    EXPECT_THROW(ini.save(folder.file("config.ini")), tolvan::IoError);
    EXPECT_EQ(folder.read("config.ini"), "[a]\r\nb=2\r\n");
}
