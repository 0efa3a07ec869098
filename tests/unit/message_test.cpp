// A message is put in a language only at the end: its key's text with the values in place,
// in the order the translation puts them, each value in the same language.

#include "core/language_texts.h"
#include "texts/message.h"
#include "unit/temp_folder.h"

#include <gtest/gtest.h>

#include <map>

using namespace tolvan;

namespace {

// A language of our own: a few keys with texts that move and repeat their values.
QString textOf(Text key)
{
    static const std::map<Text, QString> texts = {
        {Text::OverigeSchermen_Msg19, QStringLiteral("second %2, first %1, again %1")},
        {Text::OverigeSchermen_Knop1, QStringLiteral("yes")},
        {Text::OverigeSchermen_Knop2, QStringLiteral("50% off %3 %1")},
    };
    return texts.at(key);
}

} // namespace

TEST(Message, ValuesGoWhereTheTranslationPutsThem)
{
    struct Case {
        const char *name;
        Message message;
        QString expected;
    };
    const Case cases[] = {
        {"reordered and repeated",
         Message(Text::OverigeSchermen_Msg19, {Message::plain("a.jpg"), Message::number(42)}),
         QStringLiteral("second 42, first a.jpg, again a.jpg")},
        {"a value holding %2 is not read again",
         Message(Text::OverigeSchermen_Msg19, {Message::plain("100%2.jpg"), Message::plain("x")}),
         QStringLiteral("second x, first 100%2.jpg, again 100%2.jpg")},
        {"a nested message is put in the same language",
         Message(Text::OverigeSchermen_Msg19, {Message(Text::OverigeSchermen_Knop1), Message::plain("b")}),
         QStringLiteral("second b, first yes, again yes")},
        {"a percent sign without a value stays", Message(Text::OverigeSchermen_Knop2, {Message::plain("z")}),
         QStringLiteral("50% off %3 z")},
        {"plain text stands as it is", Message::plain(QStringLiteral("gr\u00fcn %1")), QStringLiteral("gr\u00fcn %1")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(renderMessage(c.message, textOf), c.expected) << c.name;
}

TEST(Message, ErrorsKeepTheMessageAndLogInDutch)
{
    const Message message(Text::OverigeSchermen_Msg19, {Message::plain("caf\xc3\xa9.ini")});
    const MessageError error(message);
    EXPECT_EQ(error.message(), message);
    EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Niet gelezen, dus niet opgeslagen: caf\u00e9.ini. Tolvan "
                                                             "laat het zoals het is; herstel het en start Tolvan "
                                                             "opnieuw."));
}

// The language file's 8-bit text and a UTF-8 file name meet in one message without either
// turning into other letters.
TEST(Message, EightBitTextsAndUtf8NamesMix)
{
    TempFolder folder;
    folder.write("Espa\xc3\xb1ol.lng", "[OverigeSchermen]\r\nMsg19=No se ley\xf3: %1\r\n");
    const LanguageTexts texts = LanguageTexts::load(folder.file("Espa\xc3\xb1ol.lng"));
    EXPECT_EQ(texts.render(Message(Text::OverigeSchermen_Msg19, {Message::plain("\xc3\xa9t\xc3\xa9.ini")})),
              QStringLiteral("No se ley\u00f3: \u00e9t\u00e9.ini"));
}
