// Starts the real staged program on a private X server and checks what its start-up leaves
// behind: the composed "Tolvan.bmp", the root-window wallpaper and the next change moment.

#include "integration/xvfb_display.h"

#include "core/ini_file.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/smooth_resize.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

// A moment as config.ini's "next" section writes it: day-month-year and H:MM:SS.
struct NextMoment {
    std::string datum;
    std::string tijd;
};

NextMoment nextMomentOf(const QDateTime &moment)
{
    return {moment.date().toString("dd-MM-yyyy").toStdString(), moment.time().toString("H:mm:ss").toStdString()};
}

NextMoment storedNextMoment(const IniFile &config)
{
    return {config.readString("next", "datum", ""), config.readString("next", "tijd", "")};
}

std::optional<QDateTime> parseNextMoment(const NextMoment &next)
{
    const QDate date = QDate::fromString(QString::fromStdString(next.datum), "dd-MM-yyyy");
    const QTime time = QTime::fromString(QString::fromStdString(next.tijd), "H:mm:ss");
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

// Starter pictures of the shipped first-run tables, rows 3 (1080x1440) and 5 (1920x1200), both
// placed like ordinary photographs.
constexpr const char *kThirdStarterId = "2512140010003";
constexpr const char *kFifthStarterId = "2512140010005";

// Fixed composition settings: stretched to the monitor ("Vullend"), no calendar.
constexpr const char *kStretched = "plaatsing=3\r\n";
constexpr const char *kNoCalendar = "[kalender]\r\ntoon=0\r\n";

std::string configText(const std::string &settings, const NextMoment &next)
{
    // No online check: this machine has no network and the check would only add noise.
    return "[settings]\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\n" + std::string(kStretched)
           + settings + kNoCalendar + "[next]\r\ndatum=" + next.datum + "\r\ntijd=" + next.tijd + "\r\n";
}

// A starter picture stretched over a whole monitor: what "Vullend" makes of it on one monitor.
BmpPicture stretchedStarter(const StagedProgram &program, const std::string &id, int width, int height)
{
    const Bitmap picture = decodePictureFile(program.file("images/" + id + ".jpg"));
    Bitmap stretched(width, height);
    SmoothResize(picture, stretched);
    return BmpPicture{width, height, std::vector<std::uint8_t>(stretched.data(), stretched.data() + stretched.byteSize())};
}

// Compares the top-left corner of the wallpaper, as large as the expected picture, with it;
// empty when they are the same.
std::string compareTopLeft(const BmpPicture &actual, const BmpPicture &expected)
{
    if (actual.width < expected.width || actual.height < expected.height)
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height);
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            if (actual.rgb(x, y) != expected.rgb(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(actual.rgb(x, y))
                       + " instead of " + std::to_string(expected.rgb(x, y));
        }
    }
    return {};
}

// Checks that Tolvan.bmp is the desktop's size and is what the root window shows; returns it.
// The monitors here stand as their parts lie in Tolvan.bmp, from the screen's top-left corner;
// where the screen is larger than the monitors, the background colour shows.
std::optional<BmpPicture> expectRootShows(const XvfbDisplay &server, const StagedProgram &program, int width,
                                          int height)
{
    XObserver observer(server.name());
    EXPECT_TRUE(observer.isOpen());
    std::string problem;
    std::optional<BmpPicture> wallpaper = readBmp(program.file("Tolvan.bmp"), &problem);
    EXPECT_TRUE(wallpaper.has_value()) << "Tolvan.bmp: " << problem;
    if (!wallpaper || !observer.isOpen())
        return std::nullopt;
    EXPECT_EQ(wallpaper->width, width);
    EXPECT_EQ(wallpaper->height, height);
    const std::optional<Pixmap> pixmap = observer.rootPixmap();
    EXPECT_TRUE(pixmap.has_value()) << "no _XROOTPMAP_ID on the root window";
    if (pixmap)
        EXPECT_EQ(observer.compareTopLeft(*pixmap, *wallpaper, 0x2C7275), "");
    return wallpaper;
}

TEST(ProgramStartTest, DueChangeAtStartComposesTheDesktopAndSchedulesTheNextChange)
{
    const struct {
        const char *screen;
        bool twoMonitors;
        int width;
        int height;
        int firstMonitorWidth;
        int firstMonitorHeight;
    } cases[] = {
        {"1024x768x24", false, 1024, 768, 1024, 768},
        {"2960x1050x24", true, 2960, 1050, 1280, 1024}, // monitors 1280x1024 and 1680x1050 side by side
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        XvfbDisplay server(c.screen);
        ASSERT_TRUE(server.isRunning());
        if (c.twoMonitors)
            ASSERT_TRUE(server.defineTwoMonitors());

        StagedProgram program;
        ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
        // The picture shown before names itself in imgnum/image until the change writes them again.
        program.writeConfig(configText("volgorde=2\r\nwisseling=1\r\nfrequentie=5\r\nimgnum=" + std::string(kThirdStarterId)
                                           + "\r\nimage=3\r\n",
                                       {"01-01-2011", "0:00:00"}));
        // Whole seconds: the stored moment has no fraction.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
        waitForStartUp(server, program);
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1000);

        const std::optional<BmpPicture> wallpaper = expectRootShows(server, program, c.width, c.height);
        // In order, after the picture at index 3 of the rotation comes the one at index 4; it fills
        // the first monitor.
        if (wallpaper)
            EXPECT_EQ(compareTopLeft(*wallpaper, stretchedStarter(program, kFifthStarterId, c.firstMonitorWidth,
                                                                  c.firstMonitorHeight)),
                      "");

        const IniFile config = program.config();
        const NextMoment next = storedNextMoment(config);
        const std::optional<QDateTime> moment = parseNextMoment(next);
        ASSERT_TRUE(moment.has_value()) << "next: '" << next.datum << "' '" << next.tijd << "'";
        EXPECT_GE(*moment, before.addSecs(5 * 60)) << next.datum << " " << next.tijd;
        EXPECT_LE(*moment, after.addSecs(5 * 60)) << next.datum << " " << next.tijd;
        EXPECT_GT(*moment, QDateTime::currentDateTime()) << "the next change is due again";
        EXPECT_EQ(config.readString("settings", "imgnum", "?"), kThirdStarterId);
        EXPECT_EQ(config.readString("settings", "image", "?"), "3");

        // The change is made once: while the checks above ran nothing moved the moment again.
        const NextMoment later = storedNextMoment(program.config());
        EXPECT_EQ(later.datum, next.datum);
        EXPECT_EQ(later.tijd, next.tijd);
        EXPECT_TRUE(program.isRunning()) << program.output();
        expectNoSanitizerReport(program);
    }
}

TEST(ProgramStartTest, WithoutADueChangeTheCurrentPictureIsShownAgainAndNothingIsRescheduled)
{
    const NextMoment tomorrow = nextMomentOf(QDateTime::currentDateTime().addDays(1));
    const struct {
        const char *name;
        std::string unitSettings;
        NextMoment next;
    } cases[] = {
        {"next moment still ahead", "wisseling=1\r\nfrequentie=5\r\n", tomorrow},
        {"not automatic, moment passed", "wisseling=4\r\n", {"01-01-2011", "0:00:00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        XvfbDisplay server("1024x768x24");
        ASSERT_TRUE(server.isRunning());
        StagedProgram program;
        ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
        program.writeConfig(
            configText(c.unitSettings + "imgnum=" + std::string(kThirdStarterId) + "\r\nimage=2\r\n", c.next));

        waitForStartUp(server, program);
        const std::optional<BmpPicture> wallpaper = expectRootShows(server, program, 1024, 768);
        if (wallpaper)
            EXPECT_EQ(compareTopLeft(*wallpaper, stretchedStarter(program, kThirdStarterId, 1024, 768)), "");

        const IniFile config = program.config();
        const NextMoment next = storedNextMoment(config);
        EXPECT_EQ(next.datum, c.next.datum);
        EXPECT_EQ(next.tijd, c.next.tijd);
        EXPECT_EQ(config.readString("settings", "imgnum", "?"), kThirdStarterId);
        EXPECT_EQ(config.readString("settings", "image", "?"), "2");
        EXPECT_TRUE(program.isRunning()) << program.output();
        expectNoSanitizerReport(program);
    }
}

} // namespace
} // namespace tolvan

namespace tolvan {
namespace {

// Counts how often the root window's wallpaper property is set, from the moment it is made on.
class RootWallpaperSets {
public:
    explicit RootWallpaperSets(const XObserver &observer)
        : display_(observer.display()), property_(XInternAtom(display_, "_XROOTPMAP_ID", False))
    {
        XSelectInput(display_, observer.root(), PropertyChangeMask);
        XSync(display_, False);
    }
    int count()
    {
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == property_)
                ++count_;
        }
        return count_;
    }

private:
    Display *display_;
    Atom property_;
    int count_ = 0;
};

bool setMonitors(const XvfbDisplay &server, bool withSecond)
{
    return withSecond ? server.run("xrandr", {"--setmonitor", "R", "1680/444x1050/278+1280+0", "none"})
                      : server.run("xrandr", {"--delmonitor", "R"});
}

// A private X server with one 1280x1024 monitor on a screen that has room for a second one
// beside it, and a copy of the staged program folder.
class MonitorChangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        ASSERT_TRUE(server.run("xrandr", {"--setmonitor", "L", "1280/338x1024/270+0+0", "screen"}));
        ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    }

    XvfbDisplay server{"2960x1050x24"};
    StagedProgram program;
};

TEST_F(MonitorChangeTest, TheCurrentPictureIsComposedAgainForTheNewMonitorsOnceTheySettle)
{
    const NextMoment tomorrow = nextMomentOf(QDateTime::currentDateTime().addDays(1));
    program.writeConfig(configText("wisseling=1\r\nfrequentie=5\r\nimgnum=" + std::string(kThirdStarterId)
                                       + "\r\nimage=2\r\n",
                                   tomorrow));
    waitForStartUp(server, program);
    expectRootShows(server, program, 1280, 1024);

    XObserver observer(server.name());
    ASSERT_TRUE(observer.isOpen());
    RootWallpaperSets sets(observer);
    const struct {
        const char *what;
        bool withSecond;
        int width;
        int height;
    } steps[] = {
        {"one monitor, then two", true, 2960, 1050},
        {"two monitors, then one", false, 1280, 1024},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        const int before = sets.count();
        ASSERT_TRUE(setMonitors(server, step.withSecond));
        ASSERT_TRUE(waitUntil([&] { return sets.count() > before; })) << "no recompose:\n" << program.output();
        const std::optional<BmpPicture> wallpaper = expectRootShows(server, program, step.width, step.height);
        if (wallpaper) // still the same picture, on the first monitor
            EXPECT_EQ(compareTopLeft(*wallpaper, stretchedStarter(program, kThirdStarterId, 1280, 1024)), "");
    }

    // xrandr reports a change in several steps; five changes a quarter of a second apart (each
    // long enough for a recompose of its own) give one recompose.
    const int beforeBurst = sets.count();
    for (const bool withSecond : {true, false, true, false, true}) {
        ASSERT_TRUE(setMonitors(server, withSecond));
        QThread::msleep(250);
    }
    ASSERT_TRUE(waitUntil([&] { return sets.count() > beforeBurst; })) << "no recompose:\n" << program.output();
    // Three times the settling time: long enough for any second recompose to show.
    QThread::msleep(3000);
    EXPECT_EQ(sets.count(), beforeBurst + 1);
    expectRootShows(server, program, 2960, 1050);

    // A recompose is not a change: the picture and the schedule stay as they were.
    const IniFile config = program.config();
    const NextMoment next = storedNextMoment(config);
    EXPECT_EQ(next.datum, tomorrow.datum);
    EXPECT_EQ(next.tijd, tomorrow.tijd);
    EXPECT_EQ(config.readString("settings", "imgnum", "?"), kThirdStarterId);
    EXPECT_EQ(config.readString("settings", "image", "?"), "2");
    EXPECT_TRUE(program.isRunning()) << program.output();
    expectNoSanitizerReport(program);
}

TEST_F(MonitorChangeTest, WithoutACurrentPictureAMonitorChangeComposesNothing)
{
    // Not automatic and never changed: there is no current picture.
    program.writeConfig(configText("wisseling=4\r\n", {"01-01-2011", "0:00:00"}));
    waitForStartUp(server, program);
    XObserver observer(server.name());
    ASSERT_TRUE(observer.isOpen());
    RootWallpaperSets sets(observer);

    ASSERT_TRUE(setMonitors(server, true));
    // Three times the settling time: long enough for a recompose to show.
    QThread::msleep(3000);
    EXPECT_EQ(sets.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(program.file("Tolvan.bmp"))));
    EXPECT_EQ(program.config().readString("settings", "imgnum", "?"), "?");
    EXPECT_TRUE(program.isRunning()) << program.output();
    expectNoSanitizerReport(program);
}

} // namespace
} // namespace tolvan
