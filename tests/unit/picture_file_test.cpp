// Finding a picture's file from its image id, on real files.
#include "wallpaper/composition.h"
#include "wallpaper/picture_file.h"
#include "wallpaper/picture_source.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace tolvan {
namespace {

// Each test gets a fresh temporary folder with `images`, `Vakantie` and `Oud` subfolders, plus
// empty collection and image tables.
class PictureFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // `root` ends in "/" so every path below is simply root plus a relative name.
        root = dir.path().toStdString() + "/";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root + "images")));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root + "Vakantie")));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(root + "Oud")));
    }

    // A real picture file of the given size, in the format its extension names.
    void writePicture(const std::string &relative, int width, int height, QColor colour = Qt::darkGreen) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QString::fromStdString(root + relative);
        // The save format comes from the lowercased suffix, so "Strand.JPG" is written as JPEG;
        // the ASSERT leaves only this helper, not the test.
        const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
        ASSERT_TRUE(image.save(path, format.constData())) << relative;
    }

    // A one-byte file that is no picture; the extension test shows that finding a file only needs
    // it to exist.
    void writeText(const std::string &relative) const { std::ofstream(root + relative) << "x"; }

    QTemporaryDir dir;
    std::string root;
    Table collections = makeCollectionsTable();
    Table images = makeImagesTable();
};

TEST_F(PictureFileTest, PackageAndDragAndDropPicturesLiveInImages)
{
    // With empty tables, every id, including those with letters after the ninth character, maps to
    // `images/<id>` without an extension.
    for (const std::string id : {"091214004", "0912140040001", "091214800abc", "0912149010001", "091214900"})
        EXPECT_EQ(pictureBasePath(id, collections, images, root), root + "images/" + id) << id;
}

TEST_F(PictureFileTest, LinkedFolderPicturesUseTheLastMatchingRows)
{
    // Rows 0 and 2 both match collection 801 and image 0912148010001; the expected
    // `Vakantie/Strand` comes from the later rows, with the stored ".jpg" left off.
    collections.setRowCount(3);
    collections.row(0) = {"1", "801", "Oud", root + "Oud", ""};
    collections.row(1) = {"1", "802", "Ander", root + "Ander", ""};
    collections.row(2) = {"1", "801", "Vakantie", root + "Vakantie", ""};
    images.setRowCount(3);
    images.row(0) = {"0912148010001", "801", "Oud", "", "Oud.png", "1"};
    images.row(1) = {"0912148020001", "802", "Zee", "", "Zee.jpg", "1"};
    images.row(2) = {"0912148010001", "801", "Strand", "", "Strand.jpg", "1"};
    EXPECT_EQ(pictureBasePath("0912148010001", collections, images, root), root + "Vakantie/Strand");

    // The stored name says ".jpg", the file on disk is "Strand.JPG".
    writePicture("Vakantie/Strand.JPG", 4, 3);
    // The lookup matches the extension regardless of case.
    EXPECT_EQ(findPictureFile(root + "Vakantie/Strand"), root + "Vakantie/Strand.JPG");
}

TEST_F(PictureFileTest, CharactersSevenToNineMustBeANumber)
{
    // Ids whose seventh to ninth characters are not digits, or that are too short to have them,
    // including the empty id, must all throw ImageIdError.
    for (const std::string id : {"091214abc0001", "0912148x1", "091214", "0912", ""}) {
        try {
            pictureBasePath(id, collections, images, root);
            ADD_FAILURE() << "no error for '" << id << "'";
        } catch (const ImageIdError &error) {
            EXPECT_NE(std::string(error.what()).find("geen geldig geheel getal"), std::string::npos) << error.what();
        }
    }
}

TEST_F(PictureFileTest, TheLastExistingExtensionWins)
{
    struct Case {
        std::vector<std::string> present;
        std::optional<std::string> found;
    };
    // Priority runs .jpg < .png < .bmp; .gif and .jpeg are never found.
    const std::vector<Case> cases{
        {{".jpg"}, ".jpg"},
        {{".jpg", ".bmp"}, ".bmp"},
        {{".jpg", ".png"}, ".png"},
        {{".png", ".bmp"}, ".bmp"},
        {{".jpg", ".png", ".bmp"}, ".bmp"},
        {{".gif", ".jpeg"}, std::nullopt},
        {{}, std::nullopt},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Each case gets its own base name, so files left by earlier cases cannot be found.
        const std::string base = root + "images/pic" + std::to_string(n++);
        for (const auto &extension : c.present)
            writeText("images/" + base.substr(base.rfind('/') + 1) + extension);
        const auto found = findPictureFile(base);
        EXPECT_EQ(found, c.found ? std::optional<std::string>(base + *c.found) : std::nullopt) << base;
    }
}

TEST_F(PictureFileTest, LoadsTheBmpWhenJpgAndBmpArePresent)
{
    writePicture("images/0912140040001.jpg", 64, 48, Qt::red);
    // The bmp is 40 x 30 in colour (0x11, 0x22, 0x33); the size checks prove it was loaded rather
    // than the jpg.
    writePicture("images/0912140040001.bmp", 40, 30, QColor(0x11, 0x22, 0x33));
    const auto picture = loadPictureOfId("0912140040001", collections, images, root);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 40);
    EXPECT_EQ(picture->height(), 30);
    // Pixel 5 of row 10 at three bytes a pixel: byte 0 holds 0x33 and byte 2 holds 0x11, so the
    // bitmap stores blue first.
    EXPECT_EQ(picture->row(10)[5 * 3 + 0], 0x33);
    EXPECT_EQ(picture->row(10)[5 * 3 + 2], 0x11);
    EXPECT_FALSE(loadPictureOfId("0912140040002", collections, images, root).has_value());
}

TEST_F(PictureFileTest, SecondMonitorPictureComesFromRealFiles)
{
    // Rotation [a, b, c]: b is 200 pixels wide (not accepted), c is 1600 x 1200.
    writePicture("images/0912140040001.png", 2000, 1500);
    // At 200 pixels wide this picture fails the second-picture test, which needs more than 300, so
    // the composition moves on to the third.
    writePicture("images/0912140040002.bmp", 200, 150);
    writePicture("images/0912140040003.jpg", 1600, 1200);
    const PictureLoader load = [&](const std::string &id) { return loadPictureOfId(id, collections, images, root); };

    CompositionInput input;
    input.monitors = {{1280, 1024}, {1680, 1050}};
    input.sameOnBothScreens = false; // "Verschillende"
    input.rotation = {"0912140040001", "0912140040002", "0912140040003"};
    input.currentId = "0912140040001";
    std::vector<Size> resized;
    // The resizer writes nothing and only records each source size it is given.
    const Resizer recordSizes = [&](const Bitmap &source, Bitmap &) { resized.push_back({source.width(), source.height()}); };
    const auto first = load(input.currentId);
    ASSERT_TRUE(first.has_value());
    composeWallpaper(input, *first, load, recordSizes);
    // Only the first picture (2000 x 1500) and the third (1600 x 1200) reach the resizer; the
    // 200-wide one is skipped.
    EXPECT_EQ(resized, (std::vector<Size>{{2000, 1500}, {1600, 1200}}));
}

} // namespace
} // namespace tolvan
