// Inputs that once crashed, hung or exhausted a fuzz target (tests/fuzz/regressions/<target>/):
// each is read again the way its target reads it and must give a result or a clear refusal.

#include "wallpaper/bmp_codec.h"
#include "wallpaper/jpeg_decoder.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/png_decoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace tolvan;

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;
using Reader = std::function<void(const Bytes &)>;

Bytes fileBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture decoder's answer: a picture of the declared size, or a Dutch refusal.
Reader pictureReader(const std::function<Bitmap(const Bytes &)> &decode)
{
    return [decode](const Bytes &bytes) {
        try {
            const Bitmap picture = decode(bytes);
            EXPECT_FALSE(picture.isEmpty());
        } catch (const PictureError &error) {
            EXPECT_NE(std::string(error.what()).find("fuzz"), std::string::npos) << error.what();
        }
    };
}

} // namespace

TEST(FuzzRegressions, EveryKeptInputIsReadOrRefused)
{
    const std::map<std::string, Reader> readers = {
        {"bmp", pictureReader([](const Bytes &b) { return decodeBmp(b.data(), b.size(), kWallpaperBackground, "fuzz"); })},
        {"png", pictureReader([](const Bytes &b) { return decodePng(b.data(), b.size(), kWallpaperBackground, "fuzz"); })},
        {"jpeg", pictureReader([](const Bytes &b) { return decodeJpeg(b.data(), b.size(), "fuzz"); })},
    };
    const fs::path root = fs::path(TOLVAN_SOURCE_DIR) / "tests/fuzz/regressions";
    int inputs = 0;
    for (const auto &folder : fs::directory_iterator(root)) {
        const std::string target = folder.path().filename().string();
        ASSERT_TRUE(readers.count(target)) << "no reader for the kept inputs of " << target;
        for (const auto &input : fs::directory_iterator(folder.path())) {
            SCOPED_TRACE(input.path().string());
            readers.at(target)(fileBytes(input.path()));
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0);
}

TEST(FuzzRegressions, RleBitmapOfHugeSizeWhoseRunsEndEarlyIsRefusedAsIncomplete)
{
    // 2,048 x 53,761 pixels declared in 394 bytes: the background fill of 330 MB once took
    // the fuzz target over its time limit.
    const Bytes bytes = fileBytes(fs::path(TOLVAN_SOURCE_DIR) / "tests/fuzz/regressions/bmp/rle-huge-fill.bmp");
    try {
        decodeBmp(bytes.data(), bytes.size(), kWallpaperBackground, "fuzz");
        ADD_FAILURE() << "decoded";
    } catch (const PictureError &error) {
        EXPECT_NE(std::string(error.what()).find("onvolledig"), std::string::npos) << error.what();
    }
}
