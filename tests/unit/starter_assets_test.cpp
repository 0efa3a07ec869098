// Checks the data that the build stages into the program folder: the starter
// collection with its first-run tables, and the placement previews of "graph".

#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Takes the folder fixed at build time when TOLVAN_STAGE_DIR is defined; otherwise it reads the
// environment variables TOLVAN_STAGE_DIR and then TOLVAN_STAGE. It returns an empty path when
// neither is set, and SetUp turns that into a skip.
fs::path stageFolder()
{
#ifdef TOLVAN_STAGE_DIR
    return TOLVAN_STAGE_DIR;
#else
    for (const char *name : {"TOLVAN_STAGE_DIR", "TOLVAN_STAGE"})
        if (const char *value = std::getenv(name))
            return value;
    return {};
#endif
}

std::string readBytes(const fs::path &path)
{
    // Binary mode keeps each CR LF as two bytes, which readTable checks. A file that cannot be
    // opened reads as an empty string, and readTable then gives no rows.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits a table file into rows of fields; every line must end in CR LF and
// every field must be followed by ";".
std::vector<std::vector<std::string>> readTable(const fs::path &path, std::size_t columns)
{
    const std::string bytes = readBytes(path);
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        // A last line without CR LF is reported here. The break below then drops it instead of
        // searching past the end.
        EXPECT_NE(end, std::string::npos) << path << ": last line without CR LF";
        if (end == std::string::npos)
            break;
        const std::string line = bytes.substr(start, end - start);
        // The line stops at the first CR LF, so any '\n' or '\r' still inside it stood alone in
        // the file.
        EXPECT_EQ(line.find('\n'), std::string::npos) << path << ": bare line feed";
        EXPECT_EQ(line.find('\r'), std::string::npos) << path << ": bare carriage return";
        std::vector<std::string> fields;
        std::size_t fieldStart = 0;
        // Collects the text before each ';'. For example, "1;001;Name;;" gives "1", "001", "Name"
        // and "", and leaves fieldStart at 12, the line's length.
        for (std::size_t semicolon; (semicolon = line.find(';', fieldStart)) != std::string::npos; fieldStart = semicolon + 1)
            fields.push_back(line.substr(fieldStart, semicolon - fieldStart));
        EXPECT_EQ(fieldStart, line.size()) << path << ": text after the last ';' in " << line;
        // A ';' inside a value adds one field too many; a missing ';' gives one too few.
        EXPECT_EQ(fields.size(), columns) << path << ": a value holds ';' or a field is missing in " << line;
        rows.push_back(fields);
        // Skips the two bytes of CR LF.
        start = end + 2;
    }
    return rows;
}

class StarterAssets : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage_ = stageFolder();
        if (stage_.empty())
            GTEST_SKIP() << "TOLVAN_STAGE_DIR names no staged program folder";
        // NEWimages.ini is the file whose presence shows that the build staged this folder.
        ASSERT_TRUE(fs::exists(stage_ / "NEWimages.ini")) << stage_ << " is not built";
    }
    fs::path stage_;
};

TEST_F(StarterAssets, EveryImageRowHasItsPictureStoredByCollectionKind)
{
    const auto collections = readTable(stage_ / "NEWcollecties.ini", 4);
    const auto images = readTable(stage_ / "NEWimages.ini", 6);
    ASSERT_FALSE(collections.empty());
    ASSERT_GE(images.size(), 8U);
    EXPECT_TRUE(fs::exists(stage_ / "firstrun.ini"));

    std::vector<std::string> numbers;
    for (const auto &row : collections) {
        ASSERT_EQ(row.size(), 4U);
        // Every shipped collection row starts with "1", and its second field is the
        // three-character number that image ids carry.
        EXPECT_EQ(row[0], "1");
        EXPECT_EQ(row[1].size(), 3U);
        EXPECT_FALSE(row[2].empty());
        EXPECT_TRUE(row[3].empty()) << "shipped collections link no folder";
        numbers.push_back(row[1]);
    }

    bool ownPng = false;
    bool ownBmp = false;
    for (const auto &row : images) {
        ASSERT_EQ(row.size(), 6U);
        const std::string &id = row[0];
        const std::string &number = row[1];
        ASSERT_EQ(id.size(), 13U) << id;
        EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
        // Characters 6 to 8 of the 13-digit id repeat the image's collection number.
        EXPECT_EQ(id.substr(6, 3), number) << id;
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), number), numbers.end()) << "no collection " << number;
        EXPECT_FALSE(row[2].empty()) << id << " has no title";
        EXPECT_TRUE(row[4].empty()) << id << ": only linked-folder pictures name a file";
        EXPECT_EQ(row[5], "1") << id;

        // The collection number decides which file type the picture must have: JPEG below 100, and
        // any of the three types above 900. A number from 100 to 900 fails.
        const int collection = std::stoi(number);
        std::vector<std::string> found;
        for (const char *extension : {".jpg", ".png", ".bmp"})
            if (fs::exists(stage_ / "images" / (id + extension)))
                found.push_back(extension);
        // Exactly one of the three extensions may exist for each id. Two copies or no copy at all
        // both fail.
        ASSERT_EQ(found.size(), 1U) << id << " must be stored exactly once";
        if (collection < 100) {
            EXPECT_EQ(found[0], ".jpg") << "package pictures are JPEG: " << id;
        } else {
            EXPECT_GT(collection, 900) << "pictures in images belong to drag-and-drop collections: " << id;
            ownPng = ownPng || found[0] == ".png";
            ownBmp = ownBmp || found[0] == ".bmp";
        }
        // The content must be of the type its name says.
        QImageReader reader(QString::fromStdString((stage_ / "images" / (id + found[0])).string()));
        // Qt names the JPEG format "jpeg", not "jpg"; for PNG and BMP the extension without its
        // dot is the format name.
        const QByteArray expected = found[0] == ".jpg" ? "jpeg" : QByteArray(found[0].c_str() + 1);
        EXPECT_EQ(reader.format(), expected) << id;
    }
    // The drag-and-drop collections must between them show at least one PNG and one BMP.
    EXPECT_TRUE(ownPng);
    EXPECT_TRUE(ownBmp);
}

TEST_F(StarterAssets, PicturesCoverEveryShapeTheCompositionTellsApart)
{
    bool wide169 = false, classic43 = false, portrait = false, square = false, panorama = false, tile = false;
    // Every file in images must decode. One picture may count for several shapes, since each flag
    // only needs one match.
    for (const auto &entry : fs::directory_iterator(stage_ / "images")) {
        const QImage image(QString::fromStdString(entry.path().string()));
        ASSERT_FALSE(image.isNull()) << entry.path() << " does not decode";
        const int w = image.width();
        const int h = image.height();
        // Exact integer ratios: 1920x1080 counts as 16:9, but 1366x768 does not.
        wide169 = wide169 || w * 9 == h * 16;
        classic43 = classic43 || w * 3 == h * 4;
        portrait = portrait || h > w;
        // Squares must be at least 300 pixels wide, so that a small tile does not also count as a
        // square.
        square = square || (w == h && w >= 300);
        panorama = panorama || w > 2.4 * h;
        tile = tile || w < 300;
    }
    EXPECT_TRUE(wide169);
    EXPECT_TRUE(classic43);
    EXPECT_TRUE(portrait);
    EXPECT_TRUE(square);
    EXPECT_TRUE(panorama);
    EXPECT_TRUE(tile);
}

TEST_F(StarterAssets, PlacementPreviewsFitTheirPlaceAndKeyTheirBackground)
{
    // Three screen classes times placements 2 to 4 give nine previews, named for example
    // monitor1-2.bmp.
    for (int screenClass = 1; screenClass <= 3; ++screenClass) {
        for (int placement = 2; placement <= 4; ++placement) {
            const std::string name = "monitor" + std::to_string(screenClass) + "-" + std::to_string(placement) + ".bmp";
            const QImage image(QString::fromStdString((stage_ / "graph" / name).string()));
            ASSERT_FALSE(image.isNull()) << name;
            EXPECT_EQ(image.size(), QSize(80, 71)) << name;
            // The see-through colour is the bottom-left pixel's; the screen must not use it.
            const QRgb seeThrough = image.pixel(0, 70);
            // The top-right corner is background too, so it must carry the same key colour as the
            // bottom-left one.
            EXPECT_EQ(image.pixel(79, 0), seeThrough) << name;
            // A pixel near the middle lies on the drawn screen and must not be the key colour.
            EXPECT_NE(image.pixel(40, 30), seeThrough) << name;
        }
    }
    for (const char *icon : {"download.png", "Dog32.png"}) {
        const QImage image(QString::fromStdString((stage_ / "graph" / icon).string()));
        EXPECT_EQ(image.size(), QSize(32, 32)) << icon;
    }
}

} // namespace
