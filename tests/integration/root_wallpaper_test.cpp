/*
 * Checks the X root-window wallpaper path end to end against a virtual X server. Each test starts
 * its own server and applies pictures, either through the root backend directly or through the
 * setter, which also writes the bitmap file. A separate observer connection then reads properties,
 * pixmaps and pixels back. Pixel checks convert each picture pixel into the value the server
 * stores at the display's depth and compare it with what XGetImage returns, tiling the picture
 * from the top-left corner. Other cases cover freeing the previous pixmap, the order of upload and
 * file write, readied pixmaps, desktops that draw their own background, broken input, and Qt's
 * view of the monitors.
 */
#include "integration/bmp_test_file.h"
#include "integration/xvfb_display.h"

#include "platform/desktop/dummy_backend.h"
#include "platform/monitor_watcher.h"
#include "platform/monitors.h"
#include "platform/desktop/set_wallpaper_ext.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_root_backend.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "integration/x_observer.h" // last: Xlib's macros

namespace tolvan {
namespace {

// The server's pixel for a picture pixel at the given depth, computed from the depth's
// well-known layout (888 for 24, 565 for 16).
unsigned long serverPixel(const std::uint8_t *bgr, int depth)
{
    // Example at depth 16: blue 255, green 128, red 64 packs as (64>>3)<<11 | (128>>2)<<5 | 255>>3
    // = 16384 + 1024 + 31 = 17439. The low bits each channel loses are dropped, not rounded. Red
    // comes from bgr[2] and goes in the high bits.
    if (depth == 16)
        return (static_cast<unsigned long>(bgr[2] >> 3) << 11) | (static_cast<unsigned long>(bgr[1] >> 2) << 5)
               | static_cast<unsigned long>(bgr[0] >> 3);
    // Every depth other than 16 gets the 888 layout, so the same pixel gives 64<<16 | 128<<8 | 255
    // = 4227327.
    return (static_cast<unsigned long>(bgr[2]) << 16) | (static_cast<unsigned long>(bgr[1]) << 8) | bgr[0];
}

// Compares a drawable's content with the picture tiled from its top-left corner; returns a
// description of the first difference, or nothing.
std::string compareTiled(const XObserver &observer, Drawable drawable, int width, int height,
                         const TestPicture &picture)
{
    // The whole area is read in one round trip as a client-side image in the server's own pixel
    // format, so XGetPixel returns values that can be compared directly with serverPixel.
    XImage *image = XGetImage(observer.display(), drawable, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // XGetImage gives null when it cannot read the drawable, for example when the pixmap id does
    // not exist.
    if (!image)
        return "XGetImage failed";
    std::string difference;
    // The check for a difference in the outer condition stops the scan after the first mismatching
    // row; the break below only leaves the inner loop.
    for (int y = 0; y < height && difference.empty(); ++y) {
        for (int x = 0; x < width; ++x) {
            // Tiling by modulo: with a 301x203 picture, screen pixel 400,250 is compared with
            // picture pixel 99,47.
            const unsigned long expected =
                serverPixel(picture.pixel(x % picture.width, y % picture.height), observer.depth());
            const unsigned long actual = XGetPixel(image, x, y);
            if (actual != expected) {
                difference = "pixel " + std::to_string(x) + "," + std::to_string(y) + ": expected "
                             + std::to_string(expected) + ", got " + std::to_string(actual);
                break;
            }
        }
    }
    // The image is freed on both the match and the mismatch path; the early return above has
    // nothing to free.
    XDestroyImage(image);
    return difference;
}

// Each case gets its own server and folder, so the properties and pixmaps of one case never reach
// the next.
TEST(RootWallpaperTest, AppliedBitmapIsTheRootBackgroundPixelForPixel)
{
    const struct {
        const char *screen;
        bool twoMonitors;
        int rootWidth;
        int rootHeight;
        int pictureWidth;
        int pictureHeight;
    } cases[] = {
        {"2960x1050x24", true, 2960, 1050, 2960, 1050},
        {"1024x768x24", false, 1024, 768, 1024, 768},
        {"1024x768x16", false, 1024, 768, 1024, 768},
        {"1024x768x24", false, 1024, 768, 301, 203}, // smaller picture: tiled from the top-left corner
    };
    int seed = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " picture " + std::to_string(c.pictureWidth) + "x"
                     + std::to_string(c.pictureHeight));
        XvfbDisplay server(c.screen);
        ASSERT_TRUE(server.isRunning());
        // 2960 is the width of the two monitors side by side that the Qt test below reports, 1280
        // plus 1680.
        if (c.twoMonitors)
            ASSERT_TRUE(server.defineTwoMonitors());

        QTemporaryDir programFolder;
        const std::string folder = programFolder.path().toStdString() + "/";
        // The seed is incremented before each use, so every case draws a different pattern and a
        // stale result from an earlier case would not match.
        const TestPicture picture = TestPicture::pattern(c.pictureWidth, c.pictureHeight, ++seed);
        ASSERT_TRUE(picture.writeBmp(folder + "Tolvan.bmp"));

        // The setter gets the real root backend for this server and a dummy desktop backend, so
        // only the root path can put the picture on screen.
        WallpaperSetter setter(folder, std::make_unique<X11RootBackend>(server.name()),
                               std::make_unique<DummyBackend>());
        // No pixels are passed here, so the picture must come from the bitmap file written above.
        setter.SetWallpaperExt(folder + "Tolvan.bmp", 0, 0, 0);
        ASSERT_TRUE(setter.lastApplied().has_value());
        EXPECT_TRUE(setter.lastApplied()->rootWindowApplied);
        EXPECT_EQ(setter.lastApplied()->bitmapPath, folder + "Tolvan.bmp");

        XObserver observer(server.name());
        ASSERT_NE(observer.display(), nullptr);
        const std::optional<Pixmap> pixmap = observer.pixmapProperty("_XROOTPMAP_ID");
        ASSERT_TRUE(pixmap.has_value());
        // Both wallpaper properties must name one and the same pixmap.
        EXPECT_EQ(observer.pixmapProperty("ESETROOT_PMAP_ID"), pixmap);
        // The pixmap is checked over the picture's own size, and the root over the whole screen,
        // where a smaller picture repeats.
        EXPECT_EQ(compareTiled(observer, *pixmap, c.pictureWidth, c.pictureHeight, picture), "");
        EXPECT_EQ(compareTiled(observer, observer.root(), c.rootWidth, c.rootHeight, picture), "");
    }
}

// Uses the backend alone, without a setter or a file, with one observer connection kept open
// across all changes.
TEST(RootWallpaperTest, RepeatedChangesFreeThePreviousPixmapAndClient)
{
    XvfbDisplay server("640x480x24");
    ASSERT_TRUE(server.isRunning());
    XObserver observer(server.name());
    ASSERT_NE(observer.display(), nullptr);

    X11RootBackend backend(server.name());
    std::set<Pixmap> idsSeen;
    std::optional<Pixmap> previous;
    constexpr int kChanges = 300; // more than the server's 256 client slots
    for (int change = 0; change < kChanges; ++change) {
        SCOPED_TRACE(change);
        const TestPicture picture = TestPicture::pattern(64, 48, change);
        // applyPixels takes the picture's BGR rows directly.
        ASSERT_TRUE(backend.applyPixels(picture.bgr.data(), picture.width, picture.height));
        const std::optional<Pixmap> current = observer.pixmapProperty("_XROOTPMAP_ID");
        ASSERT_TRUE(current.has_value());
        ASSERT_TRUE(observer.pixmapExists(*current));
        if (previous) {
            // A new id each time; reusing the same id would hide whether the old pixmap was freed.
            ASSERT_NE(*previous, *current);
            ASSERT_FALSE(observer.pixmapExists(*previous)) << "the previous wallpaper pixmap was kept";
        }
        previous = current;
        idsSeen.insert(*current);
        // Only the final picture's pixels are compared; the earlier changes check ids and
        // existence.
        if (change == kChanges - 1)
            EXPECT_EQ(compareTiled(observer, *current, 64, 48, picture), "");
    }
    // A freed client's slot is handed to the next connection, so the retained pixmaps keep
    // coming from the same few slots; a leak would use a new slot (and id) every change.
    EXPECT_LE(idsSeen.size(), 3u);
}

// The root window's copy is uploaded while the file is written, but the desktop shows the new
// picture only once the file is whole; a failed write shows nothing.
TEST(RootWallpaperTest, WhileTheFileIsWrittenTheDesktopKeepsTheOldPicture)
{
    XvfbDisplay server("640x480x24");
    ASSERT_TRUE(server.isRunning());
    XObserver observer(server.name());
    ASSERT_NE(observer.display(), nullptr);
    QTemporaryDir programFolder;
    const std::string folder = programFolder.path().toStdString() + "/";
    WallpaperSetter setter(folder, std::make_unique<X11RootBackend>(server.name()), std::make_unique<DummyBackend>());

    const TestPicture first = TestPicture::pattern(640, 480, 1);
    // The callback is the file write. The pixels are passed alongside it, so the upload does not
    // depend on reading the file. An ASSERT inside a lambda returns only from the lambda, not from
    // the test.
    setter.SetWallpaperExt(folder + "Tolvan.bmp", 0, 0, 0, {first.bgr.data(), first.width, first.height},
                           [&] { ASSERT_TRUE(first.writeBmp(folder + "Tolvan.bmp")); });
    ASSERT_TRUE(setter.lastApplied()->rootWindowApplied);
    const std::optional<Pixmap> shown = observer.pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(compareTiled(observer, observer.root(), 640, 480, first), "");

    const TestPicture second = TestPicture::pattern(640, 480, 2);
    std::optional<Pixmap> shownDuringTheWrite;
    std::string rootDuringTheWrite;
    setter.SetWallpaperExt(folder + "Tolvan.bmp", 0, 0, 0, {second.bgr.data(), second.width, second.height}, [&] {
        QThread::msleep(200); // long enough for the upload to be done
        // Both readings are taken inside the write, before the file is whole: the old pixmap must
        // still be named and the root must still show the first picture.
        shownDuringTheWrite = observer.pixmapProperty("_XROOTPMAP_ID");
        rootDuringTheWrite = compareTiled(observer, observer.root(), 640, 480, first);
        ASSERT_TRUE(second.writeBmp(folder + "Tolvan.bmp"));
    });
    EXPECT_EQ(shownDuringTheWrite, shown);
    EXPECT_EQ(rootDuringTheWrite, "");
    ASSERT_TRUE(setter.lastApplied()->rootWindowApplied);
    // Once the write has returned, a new pixmap is named and the second picture is on the root.
    EXPECT_NE(observer.pixmapProperty("_XROOTPMAP_ID"), shown);
    EXPECT_EQ(compareTiled(observer, observer.root(), 640, 480, second), "");

    const TestPicture third = TestPicture::pattern(640, 480, 3);
    const std::optional<Pixmap> before = observer.pixmapProperty("_XROOTPMAP_ID");
    // The exception from the write callback reaches the caller, and the already uploaded copy must
    // not be published.
    EXPECT_THROW(setter.SetWallpaperExt(folder + "Tolvan.bmp", 0, 0, 0, {third.bgr.data(), third.width, third.height},
                                        [] { throw std::runtime_error("disk full"); }),
                 std::runtime_error);
    EXPECT_EQ(observer.pixmapProperty("_XROOTPMAP_ID"), before);
    EXPECT_EQ(compareTiled(observer, observer.root(), 640, 480, second), "");
}

// The server readies the pixmap while the picture is made: a readied pixmap of the right size
// carries the picture exactly; one of another size, or for other monitors, is left for a new
// one; one that no picture follows is given back without touching the screen.
TEST(RootWallpaperTest, AReadiedPixmapCarriesOnlyAPictureOfItsOwnSize)
{
    XvfbDisplay server("640x480x24");
    ASSERT_TRUE(server.isRunning());
    XObserver observer(server.name());
    ASSERT_NE(observer.display(), nullptr);
    QTemporaryDir programFolder;
    const std::string folder = programFolder.path().toStdString() + "/";
    WallpaperSetter setter(folder, std::make_unique<X11RootBackend>(server.name()), std::make_unique<DummyBackend>());
    // One monitor covering the screen, and two halves: "*R" at x 320 is listed before "L" at x 0.
    const std::vector<MonitorOutput> whole{{"M", QSize(640, 480), QPoint(0, 0)}};
    const std::vector<MonitorOutput> halves{{"*R", QSize(320, 480), QPoint(320, 0)},
                                            {"L", QSize(320, 480), QPoint(0, 0)}};

    const struct {
        const char *name;
        QSize readied;
        std::vector<MonitorOutput> readiedFor;
    } cases[] = {
        {"the same size", QSize(640, 480), whole},
        {"another size", QSize(320, 240), whole},
        {"other monitors", QSize(640, 480), halves},
    };
    int seed = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TestPicture picture = TestPicture::pattern(640, 480, ++seed);
        // Whatever was readied, the picture handed over is always 640x480 for the single
        // whole-screen monitor, and every case must end with that exact picture on the root.
        setter.getReady(c.readied.width(), c.readied.height(), c.readiedFor);
        setter.SetWallpaperExt(folder + "Tolvan.bmp", 0, 0, 0, {picture.bgr.data(), picture.width, picture.height, whole},
                               [&] { ASSERT_TRUE(picture.writeBmp(folder + "Tolvan.bmp")); });
        ASSERT_TRUE(setter.lastApplied()->rootWindowApplied);
        EXPECT_EQ(compareTiled(observer, observer.root(), 640, 480, picture), "");
    }

    // The picture for the primary on the right: the halves swap places on the screen.
    const TestPicture parts = TestPicture::pattern(640, 480, ++seed);
    // Readied for the two halves, and the picture is given for the same halves, so the readied
    // pixmap matches both in size and in monitors.
    setter.getReady(640, 480, halves);
    setter.SetWallpaperExt(folder + "Tolvan.bmp", 0, 0, 0, {parts.bgr.data(), parts.width, parts.height, halves},
                           [&] { ASSERT_TRUE(parts.writeBmp(folder + "Tolvan.bmp")); });
    ASSERT_TRUE(setter.lastApplied()->rootWindowApplied);
    XImage *shown = XGetImage(observer.display(), observer.root(), 0, 0, 640, 480, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    std::string difference;
    for (int y = 0; y < 480 && difference.empty(); ++y) {
        for (int x = 0; x < 640; ++x) {
            // The left half of the canvas lands on the right half of the screen and the other way
            // round: screen x 10 shows canvas x 330, and screen x 400 shows canvas x 80.
            const int canvasX = x < 320 ? x + 320 : x - 320;
            if (XGetPixel(shown, x, y) != serverPixel(parts.pixel(canvasX, y), observer.depth())) {
                difference = "pixel " + std::to_string(x) + "," + std::to_string(y);
                break;
            }
        }
    }
    // The image is freed before the result is checked, so a failing expectation does not leak it.
    XDestroyImage(shown);
    EXPECT_EQ(difference, "");

    const std::optional<Pixmap> before = observer.pixmapProperty("_XROOTPMAP_ID");
    // A readied pixmap that no picture follows is given back by dropReady, without publishing
    // anything or changing the property.
    setter.getReady(640, 480, whole);
    setter.dropReady();
    EXPECT_EQ(observer.pixmapProperty("_XROOTPMAP_ID"), before);
}

TEST(RootWallpaperTest, OnlyAPixmapNamedByBothPropertiesHasItsOwnerEnded)
{
    XvfbDisplay server("320x240x24");
    ASSERT_TRUE(server.isRunning());
    const TestPicture picture = TestPicture::pattern(32, 16, 9);
    X11RootBackend backend(server.name());

    // Another program published its pixmap only as _XROOTPMAP_ID: it must live on.
    XObserver other(server.name());
    ASSERT_NE(other.display(), nullptr);
    // Created on the observer's own connection, so the pixmap's owner is that observer, which
    // stays open for the whole test.
    const Pixmap own = XCreatePixmap(other.display(), other.root(), 8, 8, static_cast<unsigned>(other.depth()));
    other.setPixmapProperty("_XROOTPMAP_ID", own);
    ASSERT_TRUE(backend.applyPixels(picture.bgr.data(), picture.width, picture.height));
    EXPECT_TRUE(other.pixmapExists(own));

    // Both properties naming a pixmap whose owner is already gone: the change still succeeds.
    other.setPixmapProperty("_XROOTPMAP_ID", 0x5f00001);
    other.setPixmapProperty("ESETROOT_PMAP_ID", 0x5f00001);
    EXPECT_TRUE(backend.applyPixels(picture.bgr.data(), picture.width, picture.height));
    // own is now named by neither property and must still exist after the change.
    EXPECT_TRUE(other.pixmapExists(own));
    const std::optional<Pixmap> current = other.pixmapProperty("_XROOTPMAP_ID");
    ASSERT_TRUE(current.has_value());
    // The change succeeded despite the stale id: a fresh pixmap with the new picture is published.
    EXPECT_EQ(compareTiled(other, *current, 32, 16, picture), "");
}

// A desktop environment that draws its own background, accepting or refusing the picture.
class OwnBackgroundDesktop : public DesktopWallpaperBackend {
public:
    // calls is held by reference, so the counter must outlive the backend; the test declares it
    // before the setter.
    explicit OwnBackgroundDesktop(bool accepts, int &calls) : accepts_(accepts), calls_(calls) {}
    bool apply(const std::string &, const WallpaperValues &) override
    {
        ++calls_;
        return accepts_;
    }
    // Reporting its own background makes the setter skip the root pixmap whenever apply accepts.
    bool drawsOwnBackground() const override { return true; }
    std::string name() const override { return "own-background"; }

private:
    bool accepts_;
    int &calls_;
};

TEST(RootWallpaperTest, ADesktopThatDrawsItsOwnBackgroundGetsNoRootPixmapUnlessItRefuses)
{
    for (const bool accepts : {true, false}) {
        SCOPED_TRACE(accepts ? "the desktop accepts" : "the desktop refuses");
        XvfbDisplay server("320x240x24");
        ASSERT_TRUE(server.isRunning());
        XObserver observer(server.name());
        ASSERT_NE(observer.display(), nullptr);
        QTemporaryDir programFolder;
        const std::string folder = programFolder.path().toStdString() + "/";
        int calls = 0;
        WallpaperSetter setter(folder, std::make_unique<X11RootBackend>(server.name()),
                               std::make_unique<OwnBackgroundDesktop>(accepts, calls));

        const TestPicture picture = TestPicture::pattern(320, 240, 5);
        setter.SetWallpaperExt(folder + "Tolvan.bmp", 0, 0, 0, {picture.bgr.data(), picture.width, picture.height},
                               [&] { ASSERT_TRUE(picture.writeBmp(folder + "Tolvan.bmp")); });
        // The desktop is asked exactly once, whether it accepts or refuses.
        EXPECT_EQ(calls, 1);
        ASSERT_TRUE(setter.lastApplied().has_value());
        EXPECT_EQ(setter.lastApplied()->desktopApplied, accepts);
        // The root path is the fallback and is taken only when the desktop refuses.
        EXPECT_EQ(setter.lastApplied()->rootWindowApplied, !accepts);
        const std::optional<Pixmap> pixmap = observer.pixmapProperty("_XROOTPMAP_ID");
        EXPECT_EQ(pixmap.has_value(), !accepts);
        if (pixmap)
            EXPECT_EQ(compareTiled(observer, observer.root(), 320, 240, picture), "");
    }
}

TEST(RootWallpaperTest, MissingOrBrokenInputChangesNothing)
{
    XvfbDisplay server("320x240x24");
    ASSERT_TRUE(server.isRunning());
    QTemporaryDir programFolder;
    const std::string folder = programFolder.path().toStdString() + "/";
    X11RootBackend backend(server.name());
    // The values are computed for a file that does not exist yet and are reused for each failing
    // call.
    const WallpaperValues values = computeWallpaperValues(folder + "Tolvan.bmp", 0, 0, 0);

    EXPECT_FALSE(backend.apply(folder + "Tolvan.bmp", values)); // no file yet
    // A text file under the bitmap's name: it is present but cannot be read as a BMP.
    std::ofstream(folder + "Tolvan.bmp") << "not a bitmap";
    EXPECT_FALSE(backend.apply(folder + "Tolvan.bmp", values));
    // Null pixels are refused even with a valid size.
    EXPECT_FALSE(backend.applyPixels(nullptr, 10, 10));
    EXPECT_FALSE(X11RootBackend(":98765").apply(folder + "Tolvan.bmp", values)); // no such display

    XObserver observer(server.name());
    // None of the failed calls published a wallpaper pixmap.
    EXPECT_FALSE(observer.pixmapProperty("_XROOTPMAP_ID").has_value());
}

TEST(RootWallpaperTest, QtSeesTheTwoMonitorsInOrderAndTheirRemoval)
{
    // Monitor sizes are device pixels, also when the interface is scaled.
    for (const char *scale : {"1", "2"}) {
        SCOPED_TRACE(std::string("QT_SCALE_FACTOR=") + scale);
        XvfbDisplay server("2960x1050x24");
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(server.defineTwoMonitors());

        // Set before the application object exists, because Qt reads the scale factor when the
        // platform starts up, and removed right after.
        qputenv("QT_SCALE_FACTOR", scale);
        std::string displayArgument = server.name();
        // QGuiApplication takes a modifiable argv, so each argument is its own char array. argc
        // counts the five arguments without the closing null, and both must outlive the
        // application object.
        char program[] = "root_wallpaper_test";
        char platformOption[] = "-platform";
        char platform[] = "xcb";
        char displayOption[] = "-display";
        char *argv[] = {program, platformOption, platform, displayOption, displayArgument.data(), nullptr};
        int argc = 5;
        QGuiApplication application(argc, argv);
        qunsetenv("QT_SCALE_FACTOR");
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");

        EXPECT_EQ(monitorSizes(), (std::vector<QSize>{QSize(1280, 1024), QSize(1680, 1050)}));
        // The setter reports the display Qt is connected to, here the one given by -display.
        EXPECT_EQ(WallpaperSetter::x11DisplayName(), server.name());

        MonitorWatcher watcher;
        bool changed = false;
        QEventLoop loop;
        // Connected before xrandr runs. Events are only delivered inside loop.exec, so the signal
        // cannot be missed.
        QObject::connect(&watcher, &MonitorWatcher::monitorsChanged, &loop, [&] {
            changed = true;
            loop.quit();
        });
        // Removing monitor R leaves only 1280x1024, so R is the 1680x1050 monitor.
        ASSERT_TRUE(server.run("xrandr", {"--delmonitor", "R"}));
        QTimer::singleShot(30000, &loop, &QEventLoop::quit); // bound only: the signal ends the wait
        loop.exec();
        EXPECT_TRUE(changed);
        EXPECT_EQ(monitorSizes(), (std::vector<QSize>{QSize(1280, 1024)}));
    }
}

} // namespace
} // namespace tolvan
