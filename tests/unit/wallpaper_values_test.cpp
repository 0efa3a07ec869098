/*
 * Checks computeWallpaperValues and desktopPlacement against tables of cases. The first test runs
 * each case through computeWallpaperValues and requires five entries in a fixed order: Wallpaper
 * carrying the file name unchanged, then TileWallpaper, WallpaperStyle, WallpaperOriginX and
 * WallpaperOriginY as strings. The second test feeds computed values back into desktopPlacement,
 * so it checks the round trip from a placement code to the placement read back.
 */
#include "platform/desktop/desktop_placement.h"
#include "platform/desktop/wallpaper_values.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tolvan {
namespace {

struct ValuesCase {
    const char *label;
    std::string fileName;
    int code;
    int originX;
    int originY;
    std::array<const char *, 4> expected; // TileWallpaper, WallpaperStyle, OriginX, OriginY
};

TEST(WallpaperValuesTest, ValuesFollowThePlacementCode)
{
    const std::string tolvanBmp = "/opt/tolvan/Tolvan.bmp";
    // Per these rows, code 0 sets only the tile flag and code 1 sets neither. Code 3 alone keeps
    // the origin, negative values included. Any other code becomes the style number, and every
    // code except 3 zeroes the origin.
    const ValuesCase cases[] = {
        {"tiled ignores origin", tolvanBmp, 0, 100, 50, {"1", "0", "0", "0"}},
        {"centred ignores origin", tolvanBmp, 1, 100, 50, {"0", "0", "0", "0"}},
        {"stretched is style 2", tolvanBmp, 2, 100, 50, {"0", "2", "0", "0"}},
        {"origin placement keeps origin", tolvanBmp, 3, 100, 50, {"0", "0", "100", "50"}},
        {"other code is its own style", tolvanBmp, 6, 100, 50, {"0", "6", "0", "0"}},
        {"negative origin", tolvanBmp, 3, -20, -7, {"0", "0", "-20", "-7"}},
        {"foreign file name kept", "C:\\Pics\\Other file.jpg", 0, 0, 0, {"1", "0", "0", "0"}},
    };
    for (const ValuesCase &c : cases) {
        // All rows share one loop, so the label is what tells a failing row apart in the test
        // output.
        SCOPED_TRACE(c.label);
        const WallpaperValues values = computeWallpaperValues(c.fileName, c.code, c.originX, c.originY);
        const auto entries = values.entries();
        EXPECT_EQ(entries[0].first, "Wallpaper");
        EXPECT_EQ(entries[0].second, c.fileName);
        EXPECT_EQ(entries[1].first, "TileWallpaper");
        EXPECT_EQ(entries[1].second, c.expected[0]);
        EXPECT_EQ(entries[2].first, "WallpaperStyle");
        EXPECT_EQ(entries[2].second, c.expected[1]);
        EXPECT_EQ(entries[3].first, "WallpaperOriginX");
        EXPECT_EQ(entries[3].second, c.expected[2]);
        EXPECT_EQ(entries[4].first, "WallpaperOriginY");
        EXPECT_EQ(entries[4].second, c.expected[3]);
    }
}

TEST(WallpaperValuesTest, DesktopPlacementReadsTileFlagThenStyle)
{
    // Codes 3 and 7 both read back as Centred, so desktopPlacement does not give every code its
    // own placement; 6, 10 and 22 are the styles that map to Fit, Fill and Span.
    const struct {
        int code;
        DesktopPlacement expected;
    } cases[] = {
        {0, DesktopPlacement::Tiled},   {1, DesktopPlacement::Centred}, {2, DesktopPlacement::Stretched},
        {3, DesktopPlacement::Centred}, {6, DesktopPlacement::Fit},     {10, DesktopPlacement::Fill},
        {22, DesktopPlacement::Span},   {7, DesktopPlacement::Centred},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(desktopPlacement(computeWallpaperValues("x.bmp", c.code, 5, 5)), c.expected);
    }
}

} // namespace
} // namespace tolvan
