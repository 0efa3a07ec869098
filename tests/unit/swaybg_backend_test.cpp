#include "platform/desktop/desktop_backend_factory.h"
#include "platform/desktop/swaybg_backend.h"
#include "platform/desktop/wallpaper_values.h"
#include "unit/swaybg_stand_in.h"
#include "unit/temp_folder.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace tolvan {
namespace {

TEST(SwaybgBackendTest, CommandNamesTheOutputAndItsPicture)
{
    // The output is named after -o, its picture after -i, and the mode is always stretch.
    EXPECT_EQ(SwaybgBackend::command(QStringLiteral("HEADLESS-2"), QStringLiteral("/p/wallpaper/output-3-2.png")),
              (ToolCommand{QStringLiteral("swaybg"),
                           {QStringLiteral("-o"), QStringLiteral("HEADLESS-2"), QStringLiteral("-i"),
                            QStringLiteral("/p/wallpaper/output-3-2.png"), QStringLiteral("-m"),
                            QStringLiteral("stretch")}}));
}

TEST(SwaybgBackendTest, EachOutputShowsItsPartOfTheCanvasRepeatedWhereTheCanvasEnds)
{
    // A 6x2 canvas whose pixels each encode their own place, so a wrong column or row shows up.
    const QImage canvas = numberedCanvas(6, 2);
    const struct {
        int offsetX;
        int width;
        int height;
    } cases[] = {{0, 4, 2}, {4, 2, 2}, {4, 5, 3}, {6, 3, 2}, {0, 6, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offsetX);
        SCOPED_TRACE(c.width);
        const QImage part = SwaybgBackend::outputPart(canvas, c.offsetX, QSize(c.width, c.height));
        ASSERT_EQ(part.size(), QSize(c.width, c.height));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(part.pixel(x, y), canvas.pixel((c.offsetX + x) % 6, y % 2)) << x << "," << y;
        }
    }
}

TEST(SwaybgBackendTest, MissingSwaybgIsToldOnceAndNothingIsWritten)
{
    TempFolder folder;
    const QByteArray path = qgetenv("PATH");
    // PATH holds only the empty temp folder, so no swaybg can be found.
    qputenv("PATH", QByteArray::fromStdString(folder.path()));
    std::vector<QString> notices;
    const auto backend = makeDesktopBackend(DesktopFamily::Wlroots, folder.file("wallpaper/"), 5000,
                                            [&](const Message &message) { notices.push_back(dutchMessage(message)); });
    const QImage canvas = numberedCanvas(4, 2);
    const std::string bitmap = folder.file("Tolvan.bmp");
    ASSERT_TRUE(canvas.save(QString::fromStdString(bitmap), "BMP"));
    const WallpaperValues values = computeWallpaperValues(bitmap, 0, 0, 0);
    // Both forms of apply must fail: the one given only the file and the one also given 4x2 canvas
    // bits.
    EXPECT_FALSE(backend->apply(bitmap, values));
    EXPECT_FALSE(backend->apply(bitmap, values, canvas.constBits(), 4, 2));
    // PATH is restored before the assertions, because a failing ASSERT returns at once and would
    // leave PATH changed for later tests.
    qputenv("PATH", path);

    // Two failed applies must still give exactly one notice.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], dutchMessage(SwaybgBackend::missingProgramText()));
    EXPECT_TRUE(notices[0].contains(QStringLiteral("sudo apt install swaybg")));
    EXPECT_FALSE(QDir(QString::fromStdString(folder.file("wallpaper"))).exists());
}

TEST(SwaybgBackendTest, OneSwaybgPerOutputInScreenOrderAndThePreviousOnesEnd)
{
    TempFolder folder;
    SwaybgStandIn swaybg;
    // HEADLESS-2 comes first in screen order, so it takes the canvas's left 4 columns and
    // HEADLESS-1 takes columns 4 and 5.
    const std::vector<MonitorOutput> outputs = {{QStringLiteral("HEADLESS-2"), QSize(4, 2)},
                                                {QStringLiteral("HEADLESS-1"), QSize(2, 2)}};
    SwaybgBackend backend(folder.file("wallpaper/"), [&] { return outputs; }, {}, 0);
    const QImage canvas = numberedCanvas(6, 2);
    const std::string bitmap = folder.file("Tolvan.bmp");
    ASSERT_TRUE(canvas.save(QString::fromStdString(bitmap), "BMP"));

    ASSERT_TRUE(backend.apply(bitmap, computeWallpaperValues(bitmap, 0, 0, 0)));
    const auto first = swaybg.calls(2);
    ASSERT_EQ(first.size(), 2u);
    const QString wallpaper = QString::fromStdString(folder.file("wallpaper/"));
    EXPECT_EQ(first[0].second, SwaybgBackend::command("HEADLESS-2", wallpaper + "output-1-1.png").arguments);
    EXPECT_EQ(first[1].second, SwaybgBackend::command("HEADLESS-1", wallpaper + "output-1-2.png").arguments);
    // The saved PNG is converted to the canvas's RGB888 format before the comparison.
    EXPECT_EQ(QImage(wallpaper + "output-1-1.png").convertToFormat(QImage::Format_RGB888), canvas.copy(0, 0, 4, 2));
    EXPECT_EQ(QImage(wallpaper + "output-1-2.png").convertToFormat(QImage::Format_RGB888), canvas.copy(4, 0, 2, 2));

    // The second apply is given the canvas bits directly; its pictures carry apply number 2.
    ASSERT_TRUE(backend.apply(bitmap, computeWallpaperValues(bitmap, 0, 0, 0), canvas.constBits(), 6, 2));
    const auto second = swaybg.calls(4);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[2].second, SwaybgBackend::command("HEADLESS-2", wallpaper + "output-2-1.png").arguments);
    // Every process of the first apply must end, while both processes of the second keep running.
    for (const auto &[process, arguments] : first)
        EXPECT_TRUE(endsSoon(process)) << process;
    EXPECT_FALSE(ended(second[2].first));
    EXPECT_FALSE(ended(second[3].first));
    // Only the second apply's pictures remain in the folder.
    EXPECT_EQ(QDir(wallpaper).entryList(QDir::Files, QDir::Name), (QStringList{"output-2-1.png", "output-2-2.png"}));

    // The next run of the program ends what the last one left showing.
    SwaybgBackend nextRun(folder.file("wallpaper/"), [&] { return outputs; }, {}, 0);
    // A fresh backend numbers its pictures from 1 again, yet it must still end the two processes
    // that the earlier object left showing.
    ASSERT_TRUE(nextRun.apply(bitmap, computeWallpaperValues(bitmap, 0, 0, 0)));
    const auto third = swaybg.calls(6);
    ASSERT_EQ(third.size(), 6u);
    EXPECT_TRUE(endsSoon(second[2].first));
    EXPECT_TRUE(endsSoon(second[3].first));
    EXPECT_FALSE(ended(third[4].first));
    EXPECT_EQ(QDir(wallpaper).entryList(QDir::Files, QDir::Name), (QStringList{"output-1-1.png", "output-1-2.png"}));
}

} // namespace
} // namespace tolvan
