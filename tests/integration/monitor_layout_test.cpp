// Where the monitors stand on the screen: the real program on a private X server whose monitors
// are defined with xrandr. Each monitor must show exactly its own part of "Tolvan.bmp" (the
// parts side by side, primary first), and the screen where no monitor is the background colour.

#include "integration/xvfb_display.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

struct Monitor {
    const char *name; // a leading '*' makes the primary
    int width;
    int height;
    int x;
    int y;
};

// The xrandr geometry "W/mmxH/mm+X+Y" (about 96 dots an inch).
QString geometry(const Monitor &monitor)
{
    const auto mm = [](int pixels) { return pixels * 254 / 960; };
    return QStringLiteral("%1/%2x%3/%4+%5+%6")
        .arg(monitor.width)
        .arg(mm(monitor.width))
        .arg(monitor.height)
        .arg(mm(monitor.height))
        .arg(monitor.x)
        .arg(monitor.y);
}

// The root window's picture as the server draws it: the _XROOTPMAP_ID pixmap tiled from the
// root window's origin. Windows on top do not get in the way.
class ShownScreen {
public:
    ShownScreen(const XObserver &observer, Pixmap pixmap)
    {
        Window root = 0;
        int x = 0;
        int y = 0;
        unsigned border = 0;
        unsigned depth = 0;
        XGetGeometry(observer.display(), pixmap, &root, &x, &y, &width_, &height_, &border, &depth);
        image_ = XGetImage(observer.display(), pixmap, 0, 0, width_, height_, AllPlanes, ZPixmap);
    }
    ~ShownScreen()
    {
        if (image_)
            XDestroyImage(image_);
    }
    ShownScreen(const ShownScreen &) = delete;
    ShownScreen &operator=(const ShownScreen &) = delete;

    bool isValid() const { return image_ != nullptr; }
    // 0xRRGGBB at a point of the screen.
    unsigned long rgb(int x, int y) const
    {
        return XGetPixel(image_, x % static_cast<int>(width_), y % static_cast<int>(height_)) & 0xFFFFFF;
    }

private:
    unsigned width_ = 0;
    unsigned height_ = 0;
    XImage *image_ = nullptr;
};

constexpr unsigned long kBackground = (44ul << 16) | (114ul << 8) | 117ul;

std::string describe(int x, int y, unsigned long shown, unsigned long expected)
{
    return "screen pixel " + std::to_string(x) + "," + std::to_string(y) + " shows " + std::to_string(shown)
           + " instead of " + std::to_string(expected);
}

// Compares each monitor's area of the screen with its part of the wallpaper (parts side by side
// in `order`, top edges aligned), and the rest of the screen with the background; returns the
// first difference.
std::string compareScreen(const ShownScreen &screen, int screenWidth, int screenHeight,
                          const std::vector<Monitor> &monitors, const std::vector<int> &order,
                          const BmpPicture &wallpaper)
{
    std::vector<std::vector<bool>> covered(static_cast<std::size_t>(screenHeight),
                                           std::vector<bool>(static_cast<std::size_t>(screenWidth), false));
    int partLeft = 0;
    for (const int index : order) {
        const Monitor &monitor = monitors[static_cast<std::size_t>(index)];
        for (int y = 0; y < monitor.height; ++y) {
            for (int x = 0; x < monitor.width; ++x) {
                const unsigned long expected = wallpaper.rgb(partLeft + x, y);
                const unsigned long shown = screen.rgb(monitor.x + x, monitor.y + y);
                if (shown != expected)
                    return std::string("monitor ") + monitor.name + ": "
                           + describe(monitor.x + x, monitor.y + y, shown, expected);
                covered[static_cast<std::size_t>(monitor.y + y)][static_cast<std::size_t>(monitor.x + x)] = true;
            }
        }
        partLeft += monitor.width;
    }
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (!covered[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] && screen.rgb(x, y) != kBackground)
                return "outside the monitors: " + describe(x, y, screen.rgb(x, y), kBackground);
        }
    }
    return {};
}

// Settings of the program: a different picture on every monitor (so that every part differs),
// stretched, no calendar, in order, and a change due at the start.
const std::string kConfig = "[settings]\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\nplaatsing=3\r\nscreen=1\r\n"
                            "volgorde=2\r\nwisseling=1\r\nfrequentie=5\r\nimgnum=2512140010003\r\nimage=0\r\n"
                            "[kalender]\r\ntoon=0\r\n[next]\r\ndatum=01-01-2011\r\ntijd=0:00:00\r\n";

TEST(MonitorLayoutTest, EveryMonitorShowsItsOwnPartWhereverItStands)
{
    const struct {
        const char *name;
        int screenWidth;
        int screenHeight;
        std::vector<Monitor> monitors; // in the system's order
        std::vector<int> order;        // the parts on the wallpaper: the primary first
    } cases[] = {
        {"primary right", 2560, 1024, {{"L", 1280, 1024, 0, 0}, {"*R", 1280, 1024, 1280, 0}}, {1, 0}},
        {"primary left, the other lower", 2960, 1076, {{"*L", 1680, 1050, 0, 0}, {"R", 1280, 1024, 1680, 52}}, {0, 1}},
        {"primary below", 1280, 2048, {{"T", 1280, 1024, 0, 0}, {"*B", 1280, 1024, 0, 1024}}, {1, 0}},
        {"different sizes, the smaller offset", 3200, 1080,
         {{"S", 1280, 1024, 0, 40}, {"*P", 1920, 1080, 1280, 0}}, {1, 0}},
        {"three monitors", 2848, 768,
         {{"L", 1024, 768, 0, 0}, {"*M", 1024, 768, 1024, 0}, {"R", 800, 600, 2048, 84}}, {1, 0, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        XvfbDisplay server(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + "x24");
        ASSERT_TRUE(server.isRunning());
        bool first = true;
        for (const Monitor &monitor : c.monitors) {
            ASSERT_TRUE(server.run("xrandr", {"--setmonitor", monitor.name, geometry(monitor),
                                              first ? "screen" : "none"}));
            first = false;
        }

        StagedProgram program;
        ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
        program.writeConfig(kConfig);
        waitForStartUp(server, program);

        std::string problem;
        const std::optional<BmpPicture> wallpaper = readBmp(program.file("Tolvan.bmp"), &problem);
        ASSERT_TRUE(wallpaper.has_value()) << problem << "\n" << program.output();
        int width = 0;
        int height = 0;
        for (const Monitor &monitor : c.monitors) {
            width += monitor.width;
            height = std::max(height, monitor.height);
        }
        EXPECT_EQ(wallpaper->width, width);
        EXPECT_EQ(wallpaper->height, height);

        XObserver observer(server.name());
        ASSERT_TRUE(observer.isOpen());
        const std::optional<Pixmap> pixmap = observer.rootPixmap();
        ASSERT_TRUE(pixmap.has_value()) << "no _XROOTPMAP_ID on the root window";
        const ShownScreen screen(observer, *pixmap);
        ASSERT_TRUE(screen.isValid());
        EXPECT_EQ(compareScreen(screen, c.screenWidth, c.screenHeight, c.monitors, c.order, *wallpaper), "");
        EXPECT_TRUE(program.isRunning()) << program.output();
        expectNoSanitizerReport(program);
    }
}

} // namespace
} // namespace tolvan
