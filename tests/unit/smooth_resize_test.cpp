#include "wallpaper/smooth_resize.h"
#include "wallpaper/smooth_resize_internal.h"
#include "wallpaper/smooth_resize_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <functional>
#include <string>
#include <vector>

namespace tolvan {
namespace {

// Noise with a gradient under it, so neighbouring pixels differ by small and by
// large amounts alike.
Bitmap noisyBitmap(int width, int height, std::uint32_t seed)
{
    Bitmap bitmap(width, height);
    std::uint32_t state = seed * 2654435761U + 1;
    for (int y = 0; y < height; ++y) {
        std::uint8_t *row = bitmap.row(y);
        for (int i = 0; i < width * 3; ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const std::uint32_t noise = state % 97;
            row[i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(i + y * 7) + noise * (state >> 28)) & 0xFF);
        }
    }
    return bitmap;
}

using Resizer = std::function<void(const Bitmap &, Bitmap &)>;

struct Implementation {
    std::string name;
    Resizer resize;
};

Resizer withOptions(ResizeKernel kernel, int threads)
{
    return [kernel, threads](const Bitmap &source, Bitmap &target) {
        SmoothResizeWith(source, target, ResizeOptions{kernel, threads});
    };
}

// Every way of scaling the program has; the AVX2 kernel only where it can run.
std::vector<Implementation> allImplementations()
{
    std::vector<Implementation> list{
        {"reference", SmoothResizeReference},
        {"SmoothResize", SmoothResize},
        {"portable", withOptions(ResizeKernel::Portable, 1)},
        {"portable, 3 threads", withOptions(ResizeKernel::Portable, 3)},
    };
    if (avx2Supported()) {
        list.push_back({"avx2", withOptions(ResizeKernel::Avx2, 1)});
        list.push_back({"avx2, 3 threads", withOptions(ResizeKernel::Avx2, 3)});
    }
    return list;
}

// The fast implementations, each checked against the reference.
std::vector<Implementation> fastImplementations()
{
    std::vector<Implementation> list = allImplementations();
    list.erase(list.begin());
    return list;
}

std::vector<std::uint8_t> channelValues(const Bitmap &bitmap)
{
    return {bitmap.data(), bitmap.data() + bitmap.byteSize()};
}

TEST(SmoothResize, WorkedExamplesGiveTheirExactBytes)
{
    struct Case {
        const char *name;
        int sourceWidth, sourceHeight, targetWidth, targetHeight;
        std::vector<std::uint8_t> expectedGreys; // one grey level per target pixel
    };
    // A black pixel followed (or topped) by a white one. Across a row fx rounds
    // the weights one way, down a column fy the other, hence 84 and 85.
    const std::vector<Case> cases{
        {"black then white, 2x1 to 3x1", 2, 1, 3, 1, {0, 84, 170}},
        {"black over white, 1x2 to 1x3", 1, 2, 1, 3, {0, 85, 170}},
    };
    for (const Implementation &implementation : allImplementations()) {
        for (const Case &c : cases) {
            SCOPED_TRACE(implementation.name + ": " + c.name);
            Bitmap source(c.sourceWidth, c.sourceHeight);
            source.fill(255, 255, 255);
            source.row(0)[0] = source.row(0)[1] = source.row(0)[2] = 0;
            Bitmap target(c.targetWidth, c.targetHeight);
            implementation.resize(source, target);
            std::vector<std::uint8_t> expected;
            for (std::uint8_t grey : c.expectedGreys)
                expected.insert(expected.end(), {grey, grey, grey});
            EXPECT_EQ(channelValues(target), expected);
        }
    }
}

TEST(SmoothResize, OnePixelSourceFillsAnyTargetWithItsColour)
{
    const std::vector<std::pair<int, int>> sizes{{1, 1}, {1, 7}, {9, 1}, {13, 5}, {640, 3}, {2, 333}, {41, 40}};
    Bitmap source(1, 1);
    source.fill(255, 7, 128); // red, green, blue
    for (const Implementation &implementation : allImplementations()) {
        for (const auto &[width, height] : sizes) {
            SCOPED_TRACE(implementation.name + ": " + std::to_string(width) + "x" + std::to_string(height));
            Bitmap target(width, height);
            target.fill(1, 2, 3);
            implementation.resize(source, target);
            Bitmap expected(width, height);
            expected.fill(255, 7, 128);
            EXPECT_TRUE(target == expected);
        }
    }
}

TEST(SmoothResize, EqualSizesCopyTheSource)
{
    for (const Implementation &implementation : allImplementations()) {
        for (const auto &[width, height] : std::vector<std::pair<int, int>>{{1, 1}, {17, 9}, {320, 2}}) {
            SCOPED_TRACE(implementation.name + ": " + std::to_string(width) + "x" + std::to_string(height));
            const Bitmap source = noisyBitmap(width, height, 5);
            Bitmap target(width, height);
            implementation.resize(source, target);
            EXPECT_TRUE(target == source);
        }
    }
}

TEST(SmoothResize, EmptyBitmapsAreHandled)
{
    const Bitmap source = noisyBitmap(6, 4, 9);
    for (const Implementation &implementation : allImplementations()) {
        SCOPED_TRACE(implementation.name);
        for (const auto &[width, height] : std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {0, 0}}) {
            Bitmap target(width, height);
            implementation.resize(source, target);
            EXPECT_EQ(target.width(), width);
            EXPECT_EQ(target.height(), height);
            EXPECT_EQ(target.byteSize(), 0U);
        }
        // Without a source pixel to sample, the target becomes black.
        Bitmap target(3, 2);
        target.fill(9, 9, 9);
        implementation.resize(Bitmap(), target);
        EXPECT_EQ(channelValues(target), std::vector<std::uint8_t>(18, 0));
    }
}

TEST(SmoothResize, CornersKeepTheSourceCorners)
{
    // Top left samples (0, 0) with all weight on it. At a strong enlargement the
    // last target pixel lands on the last source pixel, whose missing right and
    // lower neighbours are the pixel itself.
    const Bitmap source = noisyBitmap(2, 2, 3);
    for (const Implementation &implementation : allImplementations()) {
        SCOPED_TRACE(implementation.name);
        Bitmap target(1000, 1000);
        implementation.resize(source, target);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(target.row(0)[c], source.row(0)[c]);
            EXPECT_EQ(target.row(999)[999 * 3 + c], source.row(1)[3 + c]);
        }
    }
}

TEST(SmoothResize, ColumnTableHoldsTheLastColumnAtStrongEnlargements)
{
    struct Case {
        int sourceWidth, targetWidth;
        bool reachesLastColumn;
    };
    const std::vector<Case> cases{{2, 1000, true}, {2, 415, false}, {37, 2231, true}, {37, 1000, false},
                                  {1, 5, true}, {2, 3, false}, {6000, 3840, false}, {1920, 3840, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceWidth) + " to " + std::to_string(c.targetWidth));
        const ResizeColumns columns = makeResizeColumns(c.sourceWidth, c.targetWidth);
        ASSERT_EQ(columns.offset0.size(), static_cast<std::size_t>(c.targetWidth));
        EXPECT_EQ(columns.neighbourEnd < c.targetWidth, c.reachesLastColumn);
        EXPECT_LE(columns.wideReadEnd, columns.neighbourEnd);
        for (int x = 0; x < c.targetWidth; ++x) {
            const std::uint32_t p0 = columns.offset0[x] / 3;
            const std::uint32_t p1 = columns.offset1[x] / 3;
            ASSERT_LT(p0, static_cast<std::uint32_t>(c.sourceWidth)) << "column " << x;
            if (x < columns.wideReadEnd)
                ASSERT_LE(columns.offset0[x] + 8, static_cast<std::uint32_t>(c.sourceWidth * 3)) << "column " << x;
            if (x < columns.neighbourEnd)
                ASSERT_EQ(p1, p0 + 1) << "column " << x;
            else if (p0 + 1 == static_cast<std::uint32_t>(c.sourceWidth))
                ASSERT_EQ(p1, p0) << "column " << x;
        }
    }
}

void expectSameAsReference(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
                           const std::vector<Implementation> &implementations)
{
    const Bitmap source = noisyBitmap(sourceWidth, sourceHeight,
                                      static_cast<std::uint32_t>(sourceWidth * 31 + sourceHeight));
    Bitmap expected(targetWidth, targetHeight);
    SmoothResizeReference(source, expected);
    for (const Implementation &implementation : implementations) {
        Bitmap target(targetWidth, targetHeight);
        target.fill(0xA5, 0x5A, 0xC3);
        implementation.resize(source, target);
        if (!(target == expected)) {
            ADD_FAILURE() << implementation.name << " differs from the reference at " << sourceWidth << "x"
                          << sourceHeight << " to " << targetWidth << "x" << targetHeight;
            return;
        }
    }
}

// Which kernels the tests above compared: the AVX2 ones exactly where this build has them and
// the processor runs them, else only the portable ones, whatever kernel is asked for.
TEST(SmoothResize, ChoosesTheAvx2KernelsOnlyWhereBuiltAndSupported)
{
    bool processorHasAvx2 = false;
#if defined(__x86_64__)
    __builtin_cpu_init();
    processorHasAvx2 = __builtin_cpu_supports("avx2") != 0;
#endif
    EXPECT_EQ(avx2Supported(), avx2KernelsBuilt() && processorHasAvx2);
    const RowKernel portable = chooseRowKernel(ResizeKernel::Portable);
    for (ResizeKernel kernel : {ResizeKernel::Automatic, ResizeKernel::Avx2}) {
        if (avx2Supported())
            EXPECT_NE(chooseRowKernel(kernel), portable);
        else
            EXPECT_EQ(chooseRowKernel(kernel), portable);
    }
    if (!avx2Supported()) {
        EXPECT_EQ(chooseLineKernel(false, true), portable);
        EXPECT_EQ(chooseLineKernel(false, false), portable);
        EXPECT_NE(chooseLineKernel(true, false), portable); // the portable column kernel
        EXPECT_EQ(chooseLineKernel(true, true), chooseLineKernel(true, false));
    }
}

TEST(SmoothResize, MatchesReferenceForEverySmallSizePair)
{
    // Single-threaded here: splitting the rows is covered by the tests below,
    // and thousands of tiny thread starts would only slow the run.
    std::vector<Implementation> implementations = fastImplementations();
    std::erase_if(implementations, [](const Implementation &implementation) {
        return implementation.name.find("threads") != std::string::npos;
    });
    for (int sw = 1; sw <= 9; ++sw)
        for (int sh = 1; sh <= 9; ++sh)
            for (int tw = 1; tw <= 9; ++tw)
                for (int th = 1; th <= 9; ++th)
                    expectSameAsReference(sw, sh, tw, th, implementations);
}

TEST(SmoothResize, MatchesReferenceAcrossVectorWidths)
{
    // Target widths around multiples of eight, and sources just wider, just
    // narrower and far narrower than the target.
    const std::vector<Implementation> implementations = fastImplementations();
    for (int tw : {7, 8, 9, 15, 16, 17, 23, 24, 25, 33, 64, 65, 100})
        for (int sw : {1, 2, 3, 5, tw - 1, tw + 1, 2 * tw + 3})
            for (int th : {1, 2, 5})
                if (sw > 0)
                    expectSameAsReference(sw, 3, tw, th, implementations);
}

TEST(SmoothResize, MatchesReferenceForLargeAndOddSizes)
{
    struct Case {
        int sourceWidth, sourceHeight, targetWidth, targetHeight;
    };
    const std::vector<Case> cases{
        {1001, 667, 1920, 1080}, // enlargement, both steps with rounding
        {4000, 3000, 1280, 1024}, // strong reduction
        {37, 5, 1000, 3},
        {37, 5, 2231, 3},         // reaches the last column
        {5, 1, 750, 751},         // reaches the last column
        {2, 2, 1000, 1000},       // reaches the last row and column
        {3, 700, 1500, 2},
        {641, 480, 17, 1},
        {1, 50, 300, 1},
        {300, 1, 1, 50},
        {123, 45, 124, 46},
        {100, 100, 99, 101},
        {5000, 3, 8, 8},
    };
    const std::vector<Implementation> implementations = fastImplementations();
    for (const Case &c : cases)
        expectSameAsReference(c.sourceWidth, c.sourceHeight, c.targetWidth, c.targetHeight, implementations);
}

// A band of rows, as the composition asks for the visible part of a picture, holds the very
// bytes of those rows of the whole resize: reduced, enlarged, equal size, first and last rows.
TEST(SmoothResize, RowsAreThoseOfTheWholeResize)
{
    struct Case {
        int sourceWidth, sourceHeight, targetWidth, targetHeight, firstRow, endRow;
    };
    const Case cases[] = {
        {600, 400, 384, 256, 20, 236}, {601, 401, 384, 256, 0, 256}, {123, 45, 1000, 700, 650, 700},
        {64, 48, 64, 48, 5, 40},       {5000, 3, 8, 8, -3, 99},      {2, 2, 1000, 1000, 990, 1000},
    };
    for (const Case &c : cases) {
        const Bitmap source = noisyBitmap(c.sourceWidth, c.sourceHeight, 7);
        Bitmap whole(c.targetWidth, c.targetHeight);
        SmoothResize(source, whole);
        Bitmap rows(c.targetWidth, c.targetHeight);
        std::vector<int> seen;
        std::mutex guard;
        SmoothResizeRows(source, {c.targetWidth, c.targetHeight}, c.firstRow, c.endRow,
                         [&](int y, const std::uint8_t *row) {
                             std::memcpy(rows.row(y), row, rows.stride());
                             const std::lock_guard lock(guard);
                             seen.push_back(y);
                         });
        const int first = std::max(c.firstRow, 0);
        const int end = std::min(c.endRow, c.targetHeight);
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(end - first)) << c.sourceWidth << "x" << c.sourceHeight;
        for (int y = first; y < end; ++y)
            ASSERT_EQ(0, std::memcmp(rows.row(y), whole.row(y), whole.stride()))
                << c.sourceWidth << "x" << c.sourceHeight << " row " << y;
    }
}

} // namespace
} // namespace tolvan
