// A picture of a collection that was only half downloaded: the hot key's change reads it with
// the real decoder, fails, and the box says why in the language the user chose, word for word;
// so does the box of its preview.

#include "collections_fixture.h"

#include "platform/global_hot_key.h"
#include "unit/codec_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

using namespace collections_test;
using namespace tolvan;

namespace {

// A 400 x 300 JPEG without its second half, as a broken download leaves it.
std::string truncatedJpeg()
{
    std::vector<std::uint8_t> pixels(400 * 300 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 7919 % 251);
    const fixtures::Bytes jpeg = fixtures::buildJpeg({400, 300, JCS_RGB, JCS_YCbCr, 90, false, pixels, {}});
    return std::string(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
}

std::string shippedFile(const std::string &name)
{
    QFile file(QString::fromUtf8(std::string(TOLVAN_SOURCE_DIR) + "/assets/lang/" + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

struct LanguageCase {
    const char *language; // as config.ini names it, and its file
    const char *before;   // the box: before the file's path
    const char *after;    // and after it
};

TEST(ChangeFailureLanguage, TheBoxesAboutABrokenJpegAreInTheChosenLanguage)
{
    const LanguageCase cases[] = {
        {"English", "The file \"", "\" is not a valid picture: the JPEG file is incomplete."},
        {"Espa\xc3\xb1ol", "El archivo \"", "\" no es una imagen v\xc3\xa1lida: el archivo JPEG est\xc3\xa1 incompleto."},
        {"Nederlands", "Het bestand \"", "\" is geen geldige afbeelding: het JPEG-bestand is onvolledig."},
    };
    for (const LanguageCase &c : cases) {
        SCOPED_TRACE(c.language);
        const std::string language = c.language;
        // The window opens on the sound first picture; the change goes on to the second.
        PageFolder setup("1;001;Natuur;;\r\n",
                         "0912140010001;001;Duin;Tolvan;;1;\r\n0912140010002;001;Strand;Tolvan;;1;\r\n",
                         "image=0\r\n[taal]\r\ntaal=" + language);
        setup.folder.write(language + ".lng", shippedFile(language + ".lng"));
        setup.picture("images/0912140010001.bmp");
        const std::string picture = setup.folder.file("images/0912140010002.jpg");
        setup.folder.write("images/0912140010002.jpg", truncatedJpeg());
        const auto window = setup.start();
        auto *hotKey = window->findChild<GlobalHotKey *>();
        ASSERT_NE(hotKey, nullptr);

        MessageAnswers answers;
        emit hotKey->hotKeyPressed();
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0].toStdString(), c.before + picture + c.after);
        EXPECT_FALSE(setup.folder.exists("Tolvan.bmp")) << "no wallpaper from a broken picture";

        // Its preview, asked for on the "Collecties" page, says the same.
        answers.texts.clear();
        clickCell(window->TabSheet1->StringGrid2, 1, ImageColumn::Title);
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0].toStdString(), c.before + picture + c.after);
    }
}

} // namespace
