// The XFCE backend against the real xfdesktop on one Xvfb monitor: what the screen shows is the
// wallpaper, pixel for pixel, change after change. The layouts of several monitors are checked
// on the pictures and properties the backend gives each monitor (xfce_desktop_service_test).

#include "services/desktop_program.h"
#include "services/shown_wallpaper.h"
#include "services/xfce_desktop_session.h"

#include "integration/xvfb_display.h"
#include "platform/desktop/desktop_backend_factory.h"

#include <QTemporaryDir>

#include <memory>

namespace tolvan {
namespace {

// A wallpaper whose every pixel tells its place: red and green the low bits of x and y, blue
// their high bits.
QImage telltaleCanvas(QSize size)
{
    QImage canvas(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = canvas.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            row[3 * x] = static_cast<uchar>(x);
            row[3 * x + 1] = static_cast<uchar>(y);
            row[3 * x + 2] = static_cast<uchar>(((x >> 8) << 4) | (y >> 8));
        }
    }
    return canvas;
}

QSize composedSize(const std::vector<MonitorOutput> &monitors)
{
    QSize size;
    for (const QRect &part : canvasParts(monitors))
        size = size.expandedTo(QSize(part.right() + 1, part.bottom() + 1));
    return size;
}

// Shows a wallpaper composed for the monitors through the XFCE backend, as the program does
// (the pixels at hand, the file written); the wallpaper file's path, empty on failure.
QString showThroughBackend(DesktopWallpaperBackend &backend, const QString &folder,
                           const std::vector<MonitorOutput> &monitors, int change)
{
    QImage canvas = telltaleCanvas(composedSize(monitors));
    canvas.setPixel(0, 0, qRgb(change, change, change)); // every change another file
    const QString bitmap = folder + QStringLiteral("/Tolvan.bmp");
    if (!canvas.save(bitmap, "BMP"))
        return {};
    const QImage bgr = canvas.convertToFormat(QImage::Format_BGR888);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < bgr.height(); ++y)
        pixels.insert(pixels.end(), bgr.constScanLine(y), bgr.constScanLine(y) + 3 * bgr.width());
    backend.setMonitors(monitors);
    const std::string path = bitmap.toStdString();
    return backend.apply(path, computeWallpaperValues(path, 0, 0, 0), pixels.data(), bgr.width(), bgr.height())
        ? bitmap
        : QString();
}

class XfdesktopOneMonitorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (sanitizedBuild())
            return;
        server_ = new XvfbDisplay("1280x1024x24");
        desktop_ = new XfceDesktopSession(server_->name());
        started_ = new ::testing::AssertionResult(desktop_->start({QStringLiteral("screen")}));
    }

    static void TearDownTestSuite()
    {
        delete started_;
        delete desktop_;
        delete server_;
    }

    void SetUp() override
    {
        if (sanitizedBuild())
            GTEST_SKIP() << "the real desktops are tested in the normal build";
        ASSERT_TRUE(*started_) << desktop_->log().toStdString();
    }

    static XvfbDisplay *server_;
    static XfceDesktopSession *desktop_;
    static ::testing::AssertionResult *started_;
};

XvfbDisplay *XfdesktopOneMonitorTest::server_ = nullptr;
XfceDesktopSession *XfdesktopOneMonitorTest::desktop_ = nullptr;
::testing::AssertionResult *XfdesktopOneMonitorTest::started_ = nullptr;

TEST_F(XfdesktopOneMonitorTest, TheScreenIsTheWallpaperChangeAfterChange)
{
    QTemporaryDir folder;
    const auto backend = makeDesktopBackend(DesktopFamily::Xfce, folder.path().toStdString() + "/wallpaper/");
    const std::vector<MonitorOutput> monitors = {{QStringLiteral("screen"), QSize(1280, 1024), QPoint(0, 0)}};
    for (int change = 1; change <= 2; ++change) {
        SCOPED_TRACE(change);
        const QString bitmap = showThroughBackend(*backend, folder.path(), monitors, change);
        ASSERT_FALSE(bitmap.isEmpty());
        EXPECT_EQ(waitUntilShown(server_->name(), bitmap, monitors), 0);
    }
}

} // namespace
} // namespace tolvan
