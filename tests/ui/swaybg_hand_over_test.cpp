// The swaybg programs of the previous change are ended only once the new ones show: a new
// swaybg that ends at once (it could not show its picture) leaves the previous picture on the
// screen until a later change shows.
#include "platform/desktop/swaybg_backend.h"
#include "platform/desktop/wallpaper_values.h"
#include "unit/swaybg_stand_in.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tolvan {
namespace {

constexpr int kHandOverMs = 100;

TEST(SwaybgHandOverTest, ThePreviousPictureStaysWhileANewSwaybgCannotShowItsOwn)
{
    TempFolder folder;
    SwaybgStandIn swaybg;
    const std::vector<MonitorOutput> outputs = {{QStringLiteral("HEADLESS-1"), QSize(3, 2)},
                                                {QStringLiteral("HEADLESS-2"), QSize(5, 2)}};
    SwaybgBackend backend(folder.file("wallpaper/"), [&] { return outputs; }, {}, kHandOverMs);
    const std::string bitmap = folder.file("Tolvan.bmp");
    ASSERT_TRUE(numberedCanvas(8, 2).save(QString::fromStdString(bitmap), "BMP"));
    const WallpaperValues values = computeWallpaperValues(bitmap, 0, 0, 0);
    const auto endsWhileEventsRun = [](qint64 process) { return QTest::qWaitFor([&] { return ended(process); }, 10000); };

    ASSERT_TRUE(backend.apply(bitmap, values));
    const auto first = swaybg.calls(2);
    ASSERT_EQ(first.size(), 2u);

    swaybg.failOn(QStringLiteral("HEADLESS-2"));
    ASSERT_TRUE(backend.apply(bitmap, values));
    const auto second = swaybg.calls(4);
    ASSERT_EQ(second.size(), 4u);
    ASSERT_TRUE(second[3].second.contains(QStringLiteral("HEADLESS-2")));
    // The failed swaybg has ended before the hand-over gets its turn: events run only from here.
    ASSERT_TRUE(endsSoon(second[3].first));
    QTest::qWait(kHandOverMs * 5);
    for (const auto &[process, arguments] : first)
        EXPECT_FALSE(ended(process)) << arguments.join(' ').toStdString();
    EXPECT_FALSE(ended(second[2].first));
    const QDir wallpaper(QString::fromStdString(folder.file("wallpaper")));
    EXPECT_TRUE(wallpaper.exists(QStringLiteral("output-1-1.png")));
    EXPECT_TRUE(wallpaper.exists(QStringLiteral("output-1-2.png")));

    // The next change that shows ends every earlier swaybg.
    swaybg.failOn({});
    ASSERT_TRUE(backend.apply(bitmap, values));
    const auto third = swaybg.calls(6);
    ASSERT_EQ(third.size(), 6u);
    for (const std::size_t earlier : {0, 1, 2})
        EXPECT_TRUE(endsWhileEventsRun(third[earlier].first)) << earlier;
    EXPECT_FALSE(ended(third[4].first));
    EXPECT_FALSE(ended(third[5].first));
    EXPECT_EQ(wallpaper.entryList(QDir::Files, QDir::Name), (QStringList{"output-3-1.png", "output-3-2.png"}));
}

} // namespace
} // namespace tolvan
