/*
 * Decides how a picture lands on the desktop canvas. It classifies the picture by width and
 * aspect, then turns the sizes into a plan of resize, source crop and canvas target. Every derived
 * side comes from scaledSide or halfDifference: a long-double division rounded with halves to
 * even, then clamped into int.
 */
#include "wallpaper/placement.h"

#include "core/arithmetic.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tolvan {

namespace {

// The limit above which a panorama begins and below which a second picture must stay.
constexpr long double kPanoramaRatio = 2.4L;

// Picture widths below this are tiled; a second picture must be wider than this.
constexpr int kTileWidth = 300;

int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

long double ratio(int numerator, int denominator)
{
    return static_cast<long double>(numerator) / static_cast<long double>(denominator);
}

} // namespace

SizeClass classifyPicture(int width, int height)
{
    // Width is tested first, so a 200 by 10 strip is a tile, not a panorama.
    if (width < kTileWidth)
        return SizeClass::Tile;
    // The test is strict: 1000 by 400 (2.5) is a panorama, while 960 by 400 (exactly 2.4) stays
    // normal.
    if (height != 0 && ratio(width, height) > kPanoramaRatio)
        return SizeClass::Panorama;
    return SizeClass::Normal;
}

bool qualifiesAsSecondPicture(int width, int height)
{
    // Both bounds are strict, so a picture exactly 300 wide, or one of exactly 2.4, is refused
    // here even though classifyPicture calls it normal.
    return width > kTileWidth && height != 0 && ratio(width, height) < kPanoramaRatio;
}

int scaledSide(int numerator, int denominator, int factor)
{
    if (denominator == 0)
        return 0;
    // The ratio is taken before the factor: scaledSide(1080, 1200, 1600) is 0.9 x 1600 = 1440.
    return clampToInt(bankersRound(ratio(numerator, denominator) * static_cast<long double>(factor)));
}

int halfDifference(int value)
{
    // Halves go to the even neighbour: 5 gives 2, and 7 gives 4.
    return clampToInt(bankersRound(static_cast<long double>(value) / 2.0L));
}

TileCounts tileCounts(int canvasWidth, int canvasHeight, int pictureWidth, int pictureHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return {-1, -1};
    // A 1920 by 1080 canvas over a 250 by 250 tile gives nearest(7.68) = 8 and nearest(4.32) = 4,
    // which is 9 columns and 5 rows.
    return {scaledSide(canvasWidth, pictureWidth, 1), scaledSide(canvasHeight, pictureHeight, 1)};
}

PlacementPlan planOnMonitor(Placement placement, int pictureWidth, int pictureHeight, int monitorWidth,
                            int monitorHeight, int monitorLeft, std::optional<int> duplicateWidth)
{
    const int W = pictureWidth;
    const int H = pictureHeight;
    const int mw = monitorWidth;
    const int mh = monitorHeight;
    const long double A = ratio(mw, mh);
    const long double Q = ratio(W, H);

    PlacementPlan plan;
    // The duplicate of a fill or crop covers the next monitor at this monitor's height.
    const auto stretchedDuplicate = [&] {
        // The source stays mw by mh, so a duplicateWidth other than mw stretches the copy
        // horizontally.
        if (duplicateWidth)
            plan.duplicate = Rect{monitorLeft + mw, 0, monitorLeft + mw + *duplicateWidth, mh};
    };

    switch (placement) {
    case Placement::Centreren:
        // When the monitor's ratio is at least the picture's, the picture is fitted to the height:
        // 1600 by 1200 on 1920 by 1080 becomes 1440 by 1080, set halfDifference(480) = 240 from
        // the left.
        if (A >= Q) {
            plan.resized = {scaledSide(mh, H, W), mh};
            const int e = halfDifference(mw - plan.resized.width);
            plan.target = {monitorLeft + e, 0, monitorLeft + e + plan.resized.width, plan.resized.height};
        } else {
            plan.resized = {mw, scaledSide(mw, W, H)};
            const int m = halfDifference(mh - plan.resized.height);
            plan.target = {monitorLeft, m, monitorLeft + plan.resized.width, m + plan.resized.height};
        }
        plan.source = {0, 0, plan.resized.width, plan.resized.height};
        // Only whether duplicateWidth is set matters here: the copy keeps the centred size and
        // offset, moved one monitor width to the right.
        if (duplicateWidth)
            plan.duplicate = plan.target.translated(mw, 0);
        break;
    case Placement::Vullend:
        plan.resized = {mw, mh};
        plan.source = {0, 0, mw, mh};
        plan.target = {monitorLeft, 0, monitorLeft + mw, mh};
        stretchedDuplicate();
        break;
    case Placement::Overlappend:
        // When the monitor is strictly wider in ratio, the picture is fitted to the width and rows
        // are cropped: 1600 by 1200 on 1920 by 1080 becomes 1920 by 1440 and keeps rows 180 to
        // 1260. Equal ratios take the else branch.
        if (A > Q) {
            plan.resized = {mw, scaledSide(H, W, mw)};
            const int m = halfDifference(plan.resized.height - mh);
            plan.source = {0, m, mw, m + mh};
        } else {
            plan.resized = {scaledSide(W, H, mh), mh};
            const int e = halfDifference(plan.resized.width - mw);
            plan.source = {e, 0, e + mw, mh};
        }
        plan.target = {monitorLeft, 0, monitorLeft + mw, mh};
        stretchedDuplicate();
        break;
    }
    return plan;
}

PlacementPlan planPanorama(int pictureWidth, int pictureHeight, int canvasWidth, int canvasHeight)
{
    const long double S = ratio(canvasWidth, canvasHeight);
    const long double Q = ratio(pictureWidth, pictureHeight);

    PlacementPlan plan;
    // The same fill and crop is done over the whole canvas: a 3000 by 1000 panorama on 3840 by
    // 1080 becomes 3840 by 1280 and keeps rows 100 to 1180.
    if (S > Q) {
        plan.resized = {canvasWidth, scaledSide(canvasWidth, pictureWidth, pictureHeight)};
        const int m = halfDifference(plan.resized.height - canvasHeight);
        plan.source = {0, m, canvasWidth, m + canvasHeight};
    } else {
        plan.resized = {scaledSide(canvasHeight, pictureHeight, pictureWidth), canvasHeight};
        const int e = halfDifference(plan.resized.width - canvasWidth);
        plan.source = {e, 0, e + canvasWidth, canvasHeight};
    }
    plan.target = {0, 0, canvasWidth, canvasHeight};
    return plan;
}

} // namespace tolvan
