// Why a picture or a file failed, as each language's user reads it: every failure is made for
// real (a broken picture through the decoder, a missing folder, a named pipe, ...) and shown with
// each shipped language file. The text shown is that language's text for the failure's key,
// with the file, the number or the nested reason in place, and never the Dutch one in English
// or Spanish; the log line (what()) stays Dutch.

#include "collections/collection_number.h"
#include "core/atomic_file.h"
#include "core/bounded_file.h"
#include "core/io_error.h"
#include "core/stored_text.h"
#include "core/system_error_reason.h"
#include "texts/text_codec.h"
#include "unit/codec_fixtures.h"
#include "unit/shipped_language.h"
#include "wallpaper/bmp_codec.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/picture_failure.h"
#include "wallpaper/picture_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace tolvan {
namespace {

using namespace fixtures;

// The text of `expected` in a language, filled in here rather than by the program: the key's
// text from the file, each %n replaced by its value.
QString filledIn(const LanguageTexts &texts, const Message &expected)
{
    // Plain messages carry literal text such as a path or a number that no language translates, so
    // they come back unchanged; only keyed messages are looked up in the language file.
    if (expected.isPlain())
        return expected.plainText();
    // Takes the key's text from this language's file through displayText, and fills it in below.
    QString text = displayText(texts[expected.key()]);
    const std::vector<Message> &values = expected.values();
    // Counts down so that %10 is replaced before %1; replacing %1 first would turn %10 into the
    // first value followed by 0. With two values, %2 takes values[1] first, then %1 takes
    // values[0]. With no values the loop does not run, and each value is filled in the same way,
    // so nested keys are translated too.
    for (std::size_t n = values.size(); n >= 1; --n)
        text.replace(QStringLiteral("%") + QString::number(n), filledIn(texts, values[n - 1]));
    return text;
}

// The message of the failure `fail` throws.
Message failureOf(const std::function<void()> &fail)
{
    // Only a MessageError is caught; any other exception leaves this function and fails the test
    // that called it.
    try {
        fail();
    } catch (const MessageError &error) {
        // The log line must be this same message filled in from a default-constructed
        // LanguageTexts, so what() follows the same key and values as the text the user sees.
        EXPECT_EQ(error.what(), filledIn(LanguageTexts(), error.message()).toStdString()) << "logged in Dutch";
        return error.message();
    }
    // Reached when fail returns normally; a plain message is still returned so the caller has a
    // value, and its comparison fails as well.
    ADD_FAILURE() << "no failure";
    return Message::plain("no failure");
}

// The path is a plain value, so it stays the same in every language while the words around it are
// translated.
Message file(const std::string &path)
{
    return Message(Text::Afbeeldingen_HetBestand, {Message::plain(path)});
}

// The key takes the file as %1 and the nested reason as %2.
Message invalidPicture(const std::string &path, Message reason)
{
    return Message(Text::Afbeeldingen_GeenGeldigeAfbeelding, {file(path), std::move(reason)});
}

// Here the reason is a bare key without values.
Message unreadablePicture(const std::string &path, Text reason)
{
    return Message(Text::Afbeeldingen_NietTeLezen, {file(path), Message(reason)});
}

// Unlike the picture messages, the path goes in plain as %1, without the file wrapper; callers may
// pass a Text as the reason, which becomes a Message without values.
Message fileFailed(Text sentence, const std::string &path, Message reason)
{
    return Message(sentence, {Message::plain(path), std::move(reason)});
}

// The pixel bytes vary (i = 1 gives 7919 % 251 = 138) and are the same on every call, so two calls
// give equal JPEGs.
Bytes smallJpeg()
{
    std::vector<std::uint8_t> pixels(64 * 64 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 7919 % 251);
    return buildJpeg({64, 64, JCS_RGB, JCS_YCbCr, 90, false, pixels, {}});
}

Bytes smallPng()
{
    // An 8 by 8 RGB picture at 8 bits per sample, every sample 77.
    return buildPng({8, 8, PNG_COLOR_TYPE_RGB, 8, false, std::vector<std::uint16_t>(8 * 8 * 3, 77), {}, {}, false, {}});
}

Bytes smallBmp()
{
    return buildBmp({40, 4, 2, 8, 0, 2, {0, 0, 0, 0, 255, 255, 255, 0}, {0, 1, 0, 1, 1, 0, 1, 0}});
}

// Takes the bytes by value and keeps the first keep of them; a keep beyond the size would pad with
// zeros rather than cut.
Bytes cut(Bytes bytes, std::size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

struct FailureCase {
    const char *name;
    Message shown;    // what the failure told
    Message expected; // the key and values it should have told
};

// Each kind of failure made for real, with the message it must carry.
std::vector<FailureCase> failures(const TempFolder &folder)
{
    // The full path of a name inside the temporary folder.
    const auto at = [&](const std::string &name) { return (folder / name).string(); };
    // Decodes the file at once and returns the message it failed with, so capturing path by
    // reference does no harm.
    const auto decoded = [](const std::string &path) { return failureOf([&] { decodePictureFile(path); }); };

    // Half the JPEG leaves the decoder without the rest of the data, which must give
    // JpegOnvolledig.
    writeFile(at("cut.jpg"), cut(smallJpeg(), smallJpeg().size() / 2));
    Bytes damagedPng = smallPng();
    damagedPng[17] ^= 0x40; // the header's checksum no longer fits
    writeFile(at("damaged.png"), damagedPng);
    Bytes sevenBits = smallBmp();
    // In a BMP info header the bits per pixel sit at byte 28; 7 is refused, and the message
    // carries the "7".
    put16(sevenBits, 28, 7);
    writeFile(at("seven.bmp"), sevenBits);
    Bytes wide = smallBmp();
    // Byte 18 holds the width; 70000 is above the 65535 that the message names, and the height of
    // 2 stays as built.
    put32(wide, 18, 70000);
    writeFile(at("wide.bmp"), wide);
    // A file of zero bytes must give BestandLeeg, not an unknown format.
    writeFile(at("empty.png"), {});
    // A folder with a picture's name, read as a picture, must give IsMap.
    std::filesystem::create_directory(folder / "folder.jpg");
    // A named pipe with a picture's name must be refused as not a regular file.
    EXPECT_EQ(::mkfifo(at("pipe.jpg").c_str(), 0600), 0);
    // Ten bytes, read below under a cap of 4.
    writeFile(at("ten.ini"), Bytes(10, 'x'));
    // These bytes are not a format the decoder knows, and with no file name the message names the
    // picture file in general words.
    const std::string gif = "GIF89a";

    // Every shown message is made while this list is built, so all the files above must exist
    // beforehand; missing.jpg and the gone folder are never made.
    return {
        {"a JPEG cut in half", decoded(at("cut.jpg")), invalidPicture(at("cut.jpg"), Text::Afbeeldingen_JpegOnvolledig)},
        {"a PNG with a damaged header", decoded(at("damaged.png")),
         invalidPicture(at("damaged.png"), Text::Afbeeldingen_PngBeschadigd)},
        {"a BMP of 7 bits a pixel", decoded(at("seven.bmp")),
         invalidPicture(at("seven.bmp"), Message(Text::Afbeeldingen_BmpBitsPerBeeldpunt, {Message::plain("7")}))},
        {"a BMP wider than allowed", decoded(at("wide.bmp")),
         Message(Text::Afbeeldingen_TeVeelBeeldpunten,
                 {file(at("wide.bmp")), Message::plain("70000"), Message::plain("2"), Message::plain("65535")})},
        {"an empty file", decoded(at("empty.png")), invalidPicture(at("empty.png"), Text::Afbeeldingen_BestandLeeg)},
        {"a missing file", decoded(at("missing.jpg")), unreadablePicture(at("missing.jpg"), Text::Bestanden_BestaatNiet)},
        {"a folder", decoded(at("folder.jpg")), unreadablePicture(at("folder.jpg"), Text::Bestanden_IsMap)},
        {"a named pipe", decoded(at("pipe.jpg")), unreadablePicture(at("pipe.jpg"), Text::Bestanden_GeenGewoonBestand)},
        {"bytes of no known format, without a name",
         failureOf([&] { decodePictureBytes(reinterpret_cast<const std::uint8_t *>(gif.data()), gif.size()); }),
         Message(Text::Afbeeldingen_GeenGeldigeAfbeelding,
                 {Message(Text::Afbeeldingen_HetBeeldbestand), Message(Text::Afbeeldingen_FormaatOnbekend)})},
        {"an empty picture encoded", failureOf([] { encodeBitmap(Bitmap()); }),
         Message(Text::Afbeeldingen_NietTeSchrijven,
                 {Message(Text::Afbeeldingen_DeAfbeelding), Message(Text::Afbeeldingen_AfbeeldingLeeg)})},
        {"a picture written into a missing folder", failureOf([&] { writeBitmapFile(Bitmap(2, 2), at("gone/Tolvan.bmp")); }),
         Message(Text::Afbeeldingen_NietTeSchrijven, {file(at("gone/Tolvan.bmp")), Message(Text::Bestanden_BestaatNiet)})},
        {"a folder read as a file", failureOf([&] { readBoundedFile(at("folder.jpg"), 100); }),
         fileFailed(Text::Bestanden_LezenMislukt, at("folder.jpg"), Text::Bestanden_GeenGewoonBestand)},
        {"a file above its cap", failureOf([&] { readBoundedFile(at("ten.ini"), 4); }),
         fileFailed(Text::Bestanden_LezenMislukt, at("ten.ini"), Message(Text::Bestanden_GroterDan, {Message::plain("4")}))},
        {"a file written into a missing folder", failureOf([&] { writeFileAtomically(at("gone/config.ini"), "x"); }),
         fileFailed(Text::Bestanden_SchrijvenMislukt, at("gone/config.ini.tmp"), Text::Bestanden_BestaatNiet)},
        {"a replacement without its new file", failureOf([&] { replaceWith(at("none.tmp"), at("config.ini")); }),
         fileFailed(Text::Bestanden_VervangenMislukt, at("config.ini"), Text::Bestanden_BestaatNiet)},
        {"a folder that cannot be made", failureOf([&] { throw ioErrorFromErrno(FileAction::Create, at("gone/x"), ENOENT); }),
         fileFailed(Text::Bestanden_AanmakenMislukt, at("gone/x"), Text::Bestanden_BestaatNiet)},
        {"a folder not flushed to disk", failureOf([&] { throw ioErrorFromErrno(FileAction::Flush, at("import"), EIO); }),
         fileFailed(Text::Bestanden_WegschrijvenMislukt, at("import"), Text::Bestanden_InvoerUitvoerfout)},
        {"a collection number with a letter", failureOf([] { requireCollectionNumber("9x1"); }),
         Message(Text::Afbeeldingen_GeenGeheelGetal, {Message::plain("9x1")})},
        {"an image id without a collection number",
         failureOf([&] { pictureBasePath("0912140ab0001", makeCollectionsTable(), makeImagesTable(), folder.path().string() + "/"); }),
         Message(Text::Afbeeldingen_GeenGeheelGetal, {Message::plain("0ab")})},
    };
}

// Messages that are made, not thrown: the refused typed texts and the system's reasons.
std::vector<FailureCase> reasons()
{
    // Each stored field has its own refusal key; EBUSY has no words of its own, so it falls back
    // to Systeemfout with its number and the system's strerror text.
    std::vector<FailureCase> cases = {
        {"a name with ;", unstorableText(StoredField::Name), Message(Text::Bestanden_NaamOnopslaanbaar)},
        {"a title with ;", unstorableText(StoredField::Title), Message(Text::Bestanden_TitelOnopslaanbaar)},
        {"a source with ;", unstorableText(StoredField::Source), Message(Text::Bestanden_BronOnopslaanbaar)},
        {"a collection name with ;", unstorableText(StoredField::CollectionName),
         Message(Text::Bestanden_CollectienaamOnopslaanbaar)},
        {"a folder with ;", unstorableText(StoredField::Folder), Message(Text::Bestanden_MapOnopslaanbaar)},
        {"an error without words of its own", systemErrorReason(EBUSY),
         Message(Text::Bestanden_Systeemfout, {Message::plain(std::to_string(EBUSY)), Message::plain(std::strerror(EBUSY))})},
    };
    // EACCES and EPERM share one text, as do ENOSPC and EDQUOT.
    const std::pair<int, Text> errors[] = {
        {ENOENT, Text::Bestanden_BestaatNiet},       {ENOTDIR, Text::Bestanden_PadZonderMap},
        {ENAMETOOLONG, Text::Bestanden_NaamTeLang}, {EACCES, Text::Bestanden_GeenToegang},
        {EPERM, Text::Bestanden_GeenToegang},        {EISDIR, Text::Bestanden_IsMap},
        {ENOSPC, Text::Bestanden_SchijfVol},         {EDQUOT, Text::Bestanden_SchijfVol},
        {EROFS, Text::Bestanden_AlleenLezen},        {EIO, Text::Bestanden_InvoerUitvoerfout},
        {ENOMEM, Text::Bestanden_OnvoldoendeGeheugen},
    };
    // Every errno in the table is checked for the text it must map to.
    for (const auto &[error, text] : errors)
        cases.push_back({"a system error", systemErrorReason(error), Message(text)});
    return cases;
}

TEST(FailureTexts, EachLanguageShowsItsOwnTextWithTheValuesInPlace)
{
    // The folder must outlive failures(), which writes its files there and reads them.
    TempFolder folder;
    std::vector<FailureCase> cases = failures(folder);
    for (FailureCase &c : reasons())
        cases.push_back(std::move(c));
    // Loaded once, for the check that other languages no longer show the Dutch text.
    const LanguageTexts dutch = shippedLanguage("Nederlands");
    for (const char *language : kShippedLanguages) {
        const LanguageTexts texts = shippedLanguage(language);
        for (const FailureCase &c : cases) {
            SCOPED_TRACE(std::string(language) + ": " + c.name);
            // render is the program's way of filling in a message; filledIn is this test's own, so
            // equal strings show that the program picked the right key and values.
            const std::string shown = texts.render(c.shown).toStdString();
            EXPECT_EQ(shown, filledIn(texts, c.expected).toStdString());
            // Dutch itself is left out, since it would always match; every other language must
            // show words that differ from the Dutch ones.
            if (std::string(language) != "Nederlands")
                EXPECT_NE(shown, filledIn(dutch, c.expected).toStdString()) << "still Dutch";
        }
    }
}

// The broken JPEG of a collection as each user reads it, word for word, and the Dutch text as
// it always was.
TEST(FailureTexts, ABrokenJpegInEachLanguage)
{
    TempFolder folder;
    // A file name shaped like a collection's picture number, so the message shows such a path.
    const std::string path = (folder / "0912140040002.jpg").string();
    // Only the first 300 bytes are kept, which leaves the JPEG incomplete.
    writeFile(path, cut(smallJpeg(), 300));
    const Message shown = failureOf([&] { decodePictureFile(path); });
    // The path appears between double quotes in each language's sentence.
    EXPECT_EQ(shippedLanguage("Nederlands").render(shown).toStdString(),
              "Het bestand \"" + path + "\" is geen geldige afbeelding: het JPEG-bestand is onvolledig.");
    EXPECT_EQ(shippedLanguage("English").render(shown).toStdString(),
              "The file \"" + path + "\" is not a valid picture: the JPEG file is incomplete.");
    // The language name and the expected sentence hold their non-ASCII letters as UTF-8 byte
    // escapes.
    EXPECT_EQ(shippedLanguage("Espa\xc3\xb1ol").render(shown).toStdString(),
              "El archivo \"" + path + "\" no es una imagen v\xc3\xa1lida: el archivo JPEG est\xc3\xa1 incompleto.");
}

} // namespace
} // namespace tolvan
