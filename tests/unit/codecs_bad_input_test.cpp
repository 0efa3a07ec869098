// Broken, lying and oversized picture files: each is refused with a Dutch message that
// names the file, without a crash, a hang or a large allocation.

#include "unit/codec_fixtures.h"
#include "wallpaper/picture_decoder.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>

namespace tolvan {
namespace {

using namespace fixtures;

Bytes goodBmp()
{
    // 4 x 2, 8 bits, 2 palette entries, pixels 0 and 1.
    Bytes palette = {0, 0, 0, 0, 255, 255, 255, 0};
    // The 4 × 2 palette image has 4-byte rows and so no row padding: pixel offset 62, file size
    // 70. The cases patch offset 10 (pixel offset), 14 (header size), 18 (width), 22 (height), 28
    // (bits), 30 (compression) and 46 (colours used).
    return buildBmp({40, 4, 2, 8, 0, 2, palette, {0, 1, 0, 1, 1, 0, 1, 0}});
}

Bytes goodRle8(Bytes stream)
{
    // The same palette image with compression 1 (RLE8); the given stream stands in for the pixel
    // data.
    return buildBmp({40, 4, 2, 8, 1, 2, {0, 0, 0, 0, 255, 255, 255, 0}, std::move(stream)});
}

Bytes goodPng()
{
    PngLayout layout{16, 16, PNG_COLOR_TYPE_RGB, 8, false, std::vector<std::uint16_t>(16 * 16 * 3, 77), {}, {}, false, {}};
    for (std::size_t i = 0; i < layout.samples.size(); ++i)
        layout.samples[i] = std::uint16_t(i * 7919 % 256); // poorly compressible
    return buildPng(layout);
}

Bytes goodJpeg(bool progressive)
{
    std::vector<std::uint8_t> pixels(64 * 64 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t(i * 7919 % 251);
    return buildJpeg({64, 64, JCS_RGB, JCS_YCbCr, 90, progressive, pixels});
}

Bytes cut(Bytes bytes, std::size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

// A copy of `bytes` with 32-bit values put at the given offsets.
Bytes patched32(Bytes bytes, std::initializer_list<std::pair<std::size_t, std::uint32_t>> values)
{
    for (const auto &[at, value] : values)
        put32(bytes, at, value);
    return bytes;
}

// A PNG whose IHDR declares another size, with a correct checksum.
Bytes pngWithSize(std::uint32_t width, std::uint32_t height, std::uint8_t colourType = 0, bool interlaced = false)
{
    Bytes b = goodPng();
    // 0 keeps the file's own colour type.
    if (colourType != 0)
        b[25] = colourType;
    // The IHDR data sits at 16: width at 16, height at 20, colour type at 25 and interlace at 28.
    // Its CRC at 29 covers the 17 bytes from 12, so recomputing it keeps the header intact and
    // only the declared size is wrong.
    b[28] = interlaced ? 1 : 0;
    auto bigEndian = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
    };
    bigEndian(16, width);
    bigEndian(20, height);
    bigEndian(29, static_cast<std::uint32_t>(crc32(0, b.data() + 12, 17)));
    return b;
}

// A JPEG whose frame header declares another size (or precision).
Bytes jpegWithFrame(int width, int height, int precision = 8)
{
    Bytes b = goodJpeg(false);
    // The search starts past the start-of-image marker and looks for the baseline frame header FF
    // C0, so a progressive file has none and throws. After the marker and its length come the
    // precision and then the height and width, both big-endian.
    for (std::size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            b[i + 4] = std::uint8_t(precision);
            b[i + 5] = std::uint8_t(height >> 8);
            b[i + 6] = std::uint8_t(height);
            b[i + 7] = std::uint8_t(width >> 8);
            b[i + 8] = std::uint8_t(width);
            return b;
        }
    throw std::runtime_error("no frame header");
}

struct BadCase {
    const char *name;
    Bytes bytes;
    const char *message; // part of the expected message
};

TEST(BadPictures, AreRefusedWithAClearMessage)
{
    const Bytes bmp = goodBmp();
    const Bytes png = goodPng();
    const Bytes jpeg = goodJpeg(false);
    const Bytes progressive = goodJpeg(true);
    // 20,000 × 20,000 is 400 million pixels. 0x80000000 as a signed height is −2^31, which has no
    // positive counterpart, and 0xFFFFFFFC is a width of −4. A header size of 124 or a pixel
    // offset of 5000 runs past the 70-byte file, and 200 colours need 800 palette bytes. The mask
    // 0x00F0F000 has a gap in its bits. RLE pair 4, 9 repeats index 9 of a two-colour palette, 0,
    // 200 asks for 200 absolute bytes, and 0, 2 is a delta missing one byte. 30,000 × 30,000 is
    // refused although both sides are under 65535 and its 900 million pixels are under 2^30.
    const BadCase cases[] = {
        {"empty file", {}, "is leeg"},
        {"unknown format", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, "formaat is onbekend"},
        {"bmp: only the file header", cut(bmp, 16), "onvolledig"},
        {"bmp: pixel rows cut off", cut(bmp, bmp.size() - 5), "onvolledig"},
        {"bmp: width 0", patched32(bmp, {{18, 0}}), "breedte of hoogte is 0"},
        {"bmp: height 0", patched32(bmp, {{22, 0}}), "breedte of hoogte is 0"},
        {"bmp: wider than 65535", patched32(bmp, {{18, 70000}}), "te groot"},
        {"bmp: more than 1 GiB of pixels", patched32(bmp, {{18, 20000}, {22, 20000}}), "te groot"},
        {"bmp: height -2^31", patched32(bmp, {{22, 0x80000000u}}), "te groot"},
        {"bmp: negative width", patched32(bmp, {{18, 0xFFFFFFFCu}}), "breedte is negatief"},
        {"bmp: header size larger than the file", patched32(bmp, {{14, 124}}), "onvolledig"},
        {"bmp: header size of no known kind", patched32(bmp, {{14, 1000}}), "onbekende grootte"},
        {"bmp: pixel offset past the end", patched32(bmp, {{10, 5000}}), "onvolledig"},
        {"bmp: palette larger than the file", patched32(bmp, {{46, 200}}), "onvolledig"},
        {"bmp: 7 bits a pixel", [&] { Bytes b = bmp; put16(b, 28, 7); return b; }(), "7 bits"},
        {"bmp: JPEG compression", patched32(bmp, {{30, 4}}), "compressie"},
        {"bmp: RLE8 on 24 bits", [&] { Bytes b = patched32(bmp, {{30, 1}}); put16(b, 28, 24); return b; }(),
         "compressie"},
        {"bmp: index outside the palette", buildBmp({40, 2, 1, 8, 0, 2, Bytes(8, 0), {1, 5, 0, 0}}),
         "buiten het palet"},
        {"bmp: broken colour mask", buildBmp({40, 1, 1, 32, 3, 0, [] { Bytes m(12, 0); put32(m, 0, 0x00F0F000); return m; }(),
                                              Bytes(4, 0)}),
         "kleurmaskers"},
        {"bmp: RLE index outside the palette", goodRle8({4, 9, 0, 1}), "buiten het palet"},
        {"bmp: RLE without end", goodRle8({4, 1, 0, 0, 2, 1}), "onvolledig"},
        {"bmp: RLE absolute run past the end", goodRle8({0, 200, 1, 1}), "onvolledig"},
        {"bmp: RLE delta cut off", goodRle8({0, 2, 1}), "onvolledig"},
        {"png: signature only", cut(png, 8), "onvolledig"},
        {"png: cut in the image data", cut(png, png.size() / 2), "onvolledig"},
        {"png: damaged header checksum", [&] { Bytes b = png; b[17] ^= 0x40; return b; }(), "beschadigd"},
        {"png: width 0", pngWithSize(0, 16), "breedte of hoogte is 0"},
        {"png: more than 1 GiB of pixels", pngWithSize(100000, 100000), "te groot"},
        {"png: taller than 65535", pngWithSize(1, 70000), "te groot"},
        {"png: 30,000 x 30,000", pngWithSize(30000, 30000), "te groot"},
        // 588 MB of picture, but interlaced with alpha it needs a second, 784 MB copy.
        {"png: interlaced with alpha, over 1 GiB in all", pngWithSize(14000, 14000, 6, true), "te groot"},
        {"jpeg: start marker only", {0xFF, 0xD8, 0xFF}, "onvolledig"},
        {"jpeg: baseline cut in half", cut(jpeg, jpeg.size() / 2), "onvolledig"},
        {"jpeg: baseline without its last bytes", cut(jpeg, jpeg.size() - 40), "onvolledig"},
        {"jpeg: progressive cut in half", cut(progressive, progressive.size() / 2), "onvolledig"},
        {"jpeg: height 0", jpegWithFrame(64, 0), "breedte of hoogte is 0"},
        {"jpeg: more than 1 GiB of pixels", jpegWithFrame(65000, 65000), "te groot"},
        {"jpeg: 30,000 x 30,000", jpegWithFrame(30000, 30000), "te groot"},
        {"jpeg: 13-bit precision", jpegWithFrame(64, 64, 13), "beschadigd"},
    };
    // One folder serves all cases, and each case rewrites the same .jpg name, so PNG and BMP data
    // behind that name must still get their own format's messages.
    TempFolder folder;
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / "picture.jpg").string();
        writeFile(path, c.bytes);
        try {
            decodePictureFile(path);
            ADD_FAILURE() << "decoded";
        } catch (const PictureError &error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            // The message must quote the full path.
            EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
        }
    }
}

// Entries of a linked folder that are named as pictures but are none. A named pipe must be
// refused without waiting for a writer: were it opened blocking, this test would hang.
TEST(BadPictures, UnreadableFiles)
{
    TempFolder folder;
    // A folder named .png, a named pipe, a link to itself and a missing name all carry picture
    // names, and each must give the same "cannot be read" opening.
    std::filesystem::create_directory(folder / "folder.png");
    ASSERT_EQ(::mkfifo((folder / "pipe.jpg").c_str(), 0600), 0);
    std::filesystem::create_symlink("loop.jpg", folder / "loop.jpg");
    for (const std::string name : {"missing.jpg", "folder.png", "pipe.jpg", "loop.jpg"}) {
        SCOPED_TRACE(name);
        const std::string path = (folder / name).string();
        try {
            decodePictureFile(path);
            ADD_FAILURE() << "decoded";
        } catch (const PictureError &error) {
            // rfind at position 0 tests that the message starts with this text.
            EXPECT_EQ(std::string(error.what()).rfind("Het bestand \"" + path + "\" kan niet worden gelezen", 0), 0u)
                << error.what();
        }
    }
}

// Root reads a file whatever its mode; as root the reading runs in a child that has given up
// its privileges (user nobody), as a user's program would.
TEST(BadPictures, AFileWithoutReadPermissionIsRefused)
{
    TempFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    const std::string path = (folder / "secret.jpg").string();
    const Bytes bytes = goodJpeg(false);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    // The folder was opened to 0755 above (mkdtemp makes it 0700) so that the unprivileged child
    // can reach the file, which leaves only the file's mode 0 to refuse it.
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is dropped before the user, since without root the group can no longer be
        // changed; a failure of either ends with code 3.
        if (::getuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(3);
        // The child leaves only through _exit with a code for each outcome, so it never returns
        // into its copy of the test framework and never runs the parent's exit handlers.
        try {
            decodePictureFile(path);
            ::_exit(1); // decoded
        } catch (const PictureError &error) {
            ::_exit(std::string(error.what()).rfind("Het bestand \"" + path + "\" kan niet worden gelezen", 0) == 0 ? 0 : 2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal, such as a crash in the decoder, fails here instead of giving an
    // exit code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: decoded, 2: another message, 3: privileges not given up";
}

// The good fixtures themselves decode, so the cases above fail for their damage alone.
TEST(BadPictures, FixturesDecodeWhenWhole)
{
    // The RLE8 stream fills both rows of 4 and then ends: 4, 1 is four pixels of index 1, 0, 0
    // ends the line, 2, 1 and 2, 0 fill the second row, and 0, 1 ends the bitmap.
    for (const Bytes &bytes : {goodBmp(), goodRle8({4, 1, 0, 0, 2, 1, 2, 0, 0, 1}), goodPng(), goodJpeg(false), goodJpeg(true)})
        EXPECT_NO_THROW(decodePictureBytes(bytes.data(), bytes.size()));
}

} // namespace
} // namespace tolvan
