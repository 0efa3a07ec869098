/*
 * Checks which preview bitmap is chosen from the first monitor's width and height together with
 * the placement: ratios outside the known classes, and a zero height, give no preview.
 */
#include "core/placement_preview.h"

#include <gtest/gtest.h>

using namespace tolvan;

TEST(PlacementPreview, ScreenClassFromTheFirstMonitorsRatio)
{
    const struct {
        int width, height;
        Placement placement;
        const char *expected; // nullptr: no preview
    } cases[] = {
        {1024, 768, Placement::Vullend, "graph/monitor2-3.bmp"},
        {1024, 768, Placement::Centreren, "graph/monitor2-2.bmp"},
        {1600, 1200, Placement::Overlappend, "graph/monitor2-4.bmp"},
        {1280, 1024, Placement::Overlappend, "graph/monitor1-4.bmp"},
        {1680, 1050, Placement::Centreren, "graph/monitor3-2.bmp"},
        {1920, 1200, Placement::Vullend, "graph/monitor3-3.bmp"},
        {1920, 1080, Placement::Vullend, nullptr},
        {3840, 2160, Placement::Centreren, nullptr},
        {100, 0, Placement::Centreren, nullptr},
    };
    for (const auto &c : cases) {
        const auto file = placementPreviewFile(c.width, c.height, c.placement);
        if (c.expected)
            EXPECT_EQ(file, std::optional<std::string>(c.expected)) << c.width << "x" << c.height;
        else
            EXPECT_FALSE(file) << c.width << "x" << c.height;
    }
    // The ratio text has fourteen decimals, rounded in the last place, with a comma as the decimal
    // separator.
    EXPECT_EQ(monitorRatioText(1024, 768), "1,33333333333333");
    EXPECT_EQ(monitorRatioText(1920, 1080), "1,77777777777778");
}
