/*
 * Checks the shared helpers one group at a time: integer scaling and rounding, day counts, the
 * fixed date and time formats, language files falling back to Dutch defaults, text that may be
 * stored, decoding of text bytes, and the version and file date. The tests share no state, and
 * each one that needs files gets its own TempFolder.
 */
#include "core/arithmetic.h"
#include "core/date_time.h"
#include "core/language_texts.h"
#include "core/stored_text.h"
#include "texts/text_codec.h"
#include "core/version.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace tolvan;

TEST(Arithmetic, MulDivRoundsToNearest)
{
    EXPECT_EQ(MulDiv(1, 65536, 3), 21845);
    EXPECT_EQ(MulDiv(2, 65536, 3), 43691);
    EXPECT_EQ(MulDiv(21845, 65536, 65536), 21845);
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(7, 3, 0), -1);
    EXPECT_EQ(MulDiv(0x7fffffff, 0x7fffffff, 1), -1) << "overflow";
}

// Exact halves go to the even neighbour, negative ones too (-1.5 gives -2); values off the half
// round normally.
TEST(Arithmetic, BankersRoundingGoesToEven)
{
    const struct {
        long double value;
        std::int64_t expected;
    } cases[] = {{0.5L, 0}, {1.5L, 2}, {2.5L, 2}, {42.5L, 42}, {-0.5L, 0}, {-1.5L, -2}, {2.4999L, 2}, {2.5001L, 3}, {7.0L, 7}};
    for (const auto &c : cases)
        EXPECT_EQ(bankersRound(c.value), c.expected) << static_cast<double>(c.value);
}

// Whole days count from the start date and the fraction is the time of day, so noon two days later
// is 2.5 and negative counts fall before the start.
TEST(DateTime, DayCountsFrom30December1899)
{
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    EXPECT_DOUBLE_EQ(toDayCount(QDateTime(QDate(2009, 12, 14), QTime(6, 0))), 40161.25);
    EXPECT_EQ(fromDayCount(40161.25), QDateTime(QDate(2009, 12, 14), QTime(6, 0)));
    EXPECT_EQ(fromDayCount(-1.0), QDateTime(QDate(1899, 12, 29), QTime(0, 0)));
}

// Dates are zero-padded day first and the hour is unpadded. Parsing takes one-digit fields and a
// missing time, and refuses impossible dates, hours past 23 and trailing text.
TEST(DateTime, ForcedFormatsAndDayFirstParsing)
{
    EXPECT_EQ(formatDate(QDate(2009, 12, 14)), "14-12-2009");
    EXPECT_EQ(formatDate(QDate(2010, 1, 1)), "01-01-2010");
    EXPECT_EQ(formatTime(QTime(9, 5, 0)), "9:05:00");
    EXPECT_EQ(parseDateTime("14-12-2009 9:05:00"), QDateTime(QDate(2009, 12, 14), QTime(9, 5)));
    EXPECT_EQ(parseDateTime("1-1-2009"), QDateTime(QDate(2009, 1, 1), QTime(0, 0)));
    EXPECT_EQ(parseDateTime("01-01-2010 00:00:00"), QDateTime(QDate(2010, 1, 1), QTime(0, 0)));
    for (const char *bad : {"", "31-02-2010 1:00:00", "14-12-2009 25:00:00", "garbage", "14-12 9:00", "1-1-2009 x"})
        EXPECT_FALSE(parseDateTime(bad).has_value()) << bad;
}

// A key present takes the file's value, and an empty value stays empty. An absent key keeps its
// Dutch default; Label19 in [Tab2] does not set Text::Tab2_Labell9, which keeps its default.
TEST(LanguageTexts, MissingKeysTakeTheirDutchDefault)
{
    TempFolder folder;
    folder.write("English.lng", "[mainform]\r\ntab1=Collections\r\n[OverigeSchermen]\r\nMsg3= wil verwijderen?\r\n"
                                "Msg2=\"Are you sure \"\r\nKnop1=\r\n[Tab2]\r\nLabel19=wrong key\r\n");
    const LanguageTexts english = LanguageTexts::load(folder.file("English.lng"));
    EXPECT_EQ(english[Text::MainForm_Tab1], "Collections");
    EXPECT_EQ(english[Text::MainForm_Tab2], "Instellingen");
    EXPECT_EQ(english[Text::OverigeSchermen_Msg3], "wil verwijderen?") << "the leading blank is dropped";
    EXPECT_EQ(english[Text::OverigeSchermen_Msg2], "Are you sure ") << "quotes keep it";
    EXPECT_EQ(english[Text::OverigeSchermen_Knop1], "");
    EXPECT_EQ(english[Text::Tab2_Labell9], "Processor");

    // A file that does not exist gives every default, not an error.
    const LanguageTexts missing = LanguageTexts::load(folder.file("Niet aanwezig?.lng"));
    EXPECT_EQ(missing[Text::OverigeSchermen_Msg15], "Het is niet mogelijk om CTRL+SHIFT+A (HotKey) te gebruiken");
    EXPECT_EQ(missing[Text::Tab2_Label18].size(), 54u);
    // The screens' own texts: 145 keys of the loader's tables (Msg19 the newest) and the two hints of the
    // Info page. The texts of the other subjects follow them.
    EXPECT_EQ(static_cast<int>(Text::SchermAfbeelding_Knop2) + 1, 147);
}

TEST(StoredText, SemicolonsAndLineBreaksAreRefused)
{
    EXPECT_TRUE(isStorableText("Vakantie 2009"));
    EXPECT_TRUE(isStorableText(""));
    EXPECT_FALSE(isStorableText("a;b"));
    EXPECT_FALSE(isStorableText("a\nb"));
    EXPECT_FALSE(isStorableText("a\r"));
}

// Valid UTF-8 is read as UTF-8; other bytes are read as Windows-1252, where 0xE9 is é and 0x80 is
// the euro sign.
TEST(TextCodec, Utf8OrWindows1252)
{
    EXPECT_EQ(displayText("Caf\xc3\xa9"), QString::fromUtf8("Caf\xc3\xa9"));
    EXPECT_EQ(displayText("Caf\xe9 \x80"), QString::fromUtf8("Caf\xc3\xa9 \xe2\x82\xac"));
}

TEST(Version, TextFromTheProjectVersion)
{
    EXPECT_EQ(GetVersionText("%d.%d.%d"), "1.0.0");
    TempFolder folder;
    folder.write("x", "1");
    EXPECT_EQ(fileDate(folder.file("x")), formatDate(QDate::currentDate()));
    // fileDate gives a just-written file today's date in formatDate's form, and no value for a
    // missing file.
    EXPECT_FALSE(fileDate(folder.file("missing")).has_value());
}
