#include "platform/desktop/monitor_part_files.h"
#include "platform/desktop/monitor_pictures.h"
#include "platform/screen_layout.h"
#include "unit/monitor_layouts.h"
#include "unit/temp_folder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tolvan {
namespace {

std::vector<std::pair<MonitorLayout, QImage::Format>> layoutsInFormats()
{
    std::vector<std::pair<MonitorLayout, QImage::Format>> cases;
    for (const MonitorLayout &layout : monitorLayouts()) {
        for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_BGR888})
            cases.emplace_back(layout, format);
    }
    return cases;
}

// Wherever the monitors stand, each one's area of the screen picture holds exactly its own
// part of the canvas, and what no monitor covers holds the background.
TEST(MonitorPicturesTest, TheScreenPictureShowsEachMonitorItsOwnPartWhereItStands)
{
    // The program hands over its pixels blue-green-red.
    for (const auto &[layout, format] : layoutsInFormats()) {
        SCOPED_TRACE(layout.name);
        SCOPED_TRACE(format);
        const QImage canvas = placeCanvas(canvasSize(layout.monitors)).convertToFormat(format);
        const QImage screen = screenLayoutPicture(canvas, layout.monitors, QColor(1, 2, 3));
        const QRect bounds = monitorsBounds(layout.monitors);
        ASSERT_EQ(screen.size(), bounds.size());
        const std::vector<QRect> parts = canvasParts(layout.monitors);
        int covered = 0;
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                const QPoint onScreen = bounds.topLeft() + QPoint(x, y);
                QRgb expected = qRgb(1, 2, 3);
                for (std::size_t i = 0; i < layout.monitors.size(); ++i) {
                    const QRect area(layout.monitors[i].position, layout.monitors[i].size);
                    if (area.contains(onScreen)) {
                        const QPoint inPart = parts[i].topLeft() + (onScreen - area.topLeft());
                        expected = canvas.pixel(inPart);
                        ++covered;
                    }
                }
                ASSERT_EQ(screen.pixel(x, y), expected) << x << "," << y;
            }
        }
        int area = 0;
        for (const MonitorOutput &monitor : layout.monitors)
            area += monitor.size.width() * monitor.size.height();
        EXPECT_EQ(covered, area); // the layouts do not overlap
    }
}

TEST(MonitorPicturesTest, OnlyMonitorsSideBySideInCompositionOrderNeedNoPictureOfTheirOwn)
{
    std::vector<bool> asItIs;
    for (const MonitorLayout &layout : monitorLayouts())
        asItIs.push_back(canvasIsScreen(canvasSize(layout.monitors), layout.monitors, monitorsBounds(layout.monitors)));
    // one, primary left, primary right, primary below, smaller offset, three, below zero
    EXPECT_EQ(asItIs, (std::vector<bool>{true, true, false, false, false, false, false}));

    const std::vector<MonitorOutput> sideBySide = monitorLayouts()[1].monitors;
    EXPECT_FALSE(canvasIsScreen(QSize(8, 6), sideBySide, monitorsBounds(sideBySide))); // a canvas for one monitor
    EXPECT_FALSE(canvasIsScreen(QSize(16, 6), {}, monitorsBounds({})));
    // Side by side, top edges aligned, the lower one shorter: what lies below it is not seen.
    const std::vector<MonitorOutput> shorter = {{"A", QSize(8, 6), QPoint(0, 0)}, {"B", QSize(4, 3), QPoint(8, 0)}};
    EXPECT_TRUE(canvasIsScreen(QSize(12, 6), shorter, monitorsBounds(shorter)));
    // The same monitors shifted as a whole, as X puts them after a monitor was unplugged.
    const std::vector<MonitorOutput> shifted = {{"A", QSize(8, 6), QPoint(-8, 5)}, {"B", QSize(8, 6), QPoint(0, 5)}};
    EXPECT_TRUE(canvasIsScreen(QSize(16, 6), shifted, monitorsBounds(shifted)));
}

TEST(MonitorPicturesTest, APartBeyondTheCanvasRepeatsItFromItsTopLeftCorner)
{
    const QImage canvas = placeCanvas(QSize(6, 4)).convertToFormat(QImage::Format_BGR888);
    const struct {
        QRect part;
    } cases[] = {{QRect(0, 0, 6, 4)}, {QRect(2, 1, 3, 2)}, {QRect(4, 0, 5, 6)}, {QRect(6, 0, 3, 4)}, {QRect(13, 5, 2, 2)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part.x());
        const QImage part = monitorPart(canvas, c.part);
        ASSERT_EQ(part.size(), c.part.size());
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x)
                ASSERT_EQ(part.pixel(x, y), canvas.pixel((c.part.x() + x) % 6, (c.part.y() + y) % 4)) << x << "," << y;
        }
    }
    EXPECT_TRUE(monitorPart(QImage(), QRect(0, 0, 2, 2)).isNull());
}

TEST(MonitorPicturesTest, PartFilesGetFreshNamesAndOnlyTheLastTwoSetsStay)
{
    TempFolder folder;
    MonitorPartFiles files(folder.file("wallpaper/"), QStringLiteral("monitor"));
    const std::vector<QImage> pictures = {placeCanvas(QSize(4, 3)), placeCanvas(QSize(2, 5))};
    std::vector<std::vector<std::string>> sets;
    for (int change = 0; change < 3; ++change) {
        const auto written = files.write(pictures);
        ASSERT_TRUE(written);
        ASSERT_EQ(written->size(), 2u);
        sets.push_back(*written);
    }
    EXPECT_EQ(sets[2][0], folder.file("wallpaper/Tolvan-monitor-3-1.bmp"));
    EXPECT_EQ(sets[2][1], folder.file("wallpaper/Tolvan-monitor-3-2.bmp"));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QImage read(QString::fromStdString(sets[2][i]), "BMP");
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB888), pictures[i]);
    }
    const QStringList left = QDir(QString::fromStdString(folder.file("wallpaper"))).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{"Tolvan-monitor-2-1.bmp", "Tolvan-monitor-2-2.bmp", "Tolvan-monitor-3-1.bmp",
                                 "Tolvan-monitor-3-2.bmp"}));

    // A picture that cannot be written leaves no half set behind and keeps the sets there.
    EXPECT_FALSE(files.write({pictures[0], QImage()}));
    EXPECT_EQ(QDir(QString::fromStdString(folder.file("wallpaper"))).entryList(QDir::Files, QDir::Name), left);
}

} // namespace
} // namespace tolvan
