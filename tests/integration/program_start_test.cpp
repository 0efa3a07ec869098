// Starts the real staged program on a private X server and checks what its start-up leaves
// behind: the composed "Tolvan.bmp", the root-window wallpaper and the next change moment.

#include "integration/xvfb_display.h"

#include "core/ini_file.h"
#include "wallpaper/picture_decoder.h"
#include "wallpaper/smooth_resize.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// Xlib last: its macros (None, Status, Bool) clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tolvan {
namespace {

constexpr int kStartDeadlineMs = 60000; // start-up composes at most two pictures; generous for sanitizer builds

// Polls a condition until it holds or the deadline passes.
bool waitUntil(const std::function<bool()> &condition, int deadlineMs = kStartDeadlineMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A 24-bit Windows bitmap read independently of the program's own reader.
struct BmpPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr; // rows top-down, 3 bytes a pixel

    std::uint32_t rgb(int x, int y) const
    {
        const std::uint8_t *p =
            bgr.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    }
};

// The bitmap, or a description of why the file is not a complete uncompressed 24-bit bitmap.
std::optional<BmpPicture> readBmp(const std::string &path, std::string *problem)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(file[at] | (file[at + 1] << 8)); };
    const auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') {
        *problem = "no bitmap header (" + std::to_string(file.size()) + " bytes)";
        return std::nullopt;
    }
    if (u16(28) != 24 || u32(30) != 0) {
        *problem = "not an uncompressed 24-bit bitmap";
        return std::nullopt;
    }
    BmpPicture picture;
    picture.width = static_cast<int>(u32(18));
    const auto signedHeight = static_cast<std::int32_t>(u32(22));
    const bool topDown = signedHeight < 0;
    picture.height = topDown ? -signedHeight : signedHeight;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    const std::size_t stride = (rowBytes + 3) & ~std::size_t{3};
    const std::size_t offset = u32(10);
    if (picture.width <= 0 || file.size() < offset + stride * static_cast<std::size_t>(picture.height)) {
        *problem = "pixel data cut short";
        return std::nullopt;
    }
    picture.bgr.resize(rowBytes * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        const std::size_t fileRow = static_cast<std::size_t>(topDown ? y : picture.height - 1 - y);
        const auto source = file.begin() + static_cast<std::ptrdiff_t>(offset + fileRow * stride);
        std::copy(source, source + static_cast<std::ptrdiff_t>(rowBytes),
                  picture.bgr.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes));
    }
    return picture;
}

// A separate X connection that looks at the root window and the program's windows.
class Observer {
public:
    explicit Observer(const std::string &display)
        : display_(XOpenDisplay(display.c_str()))
    {
    }
    ~Observer()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    Observer(const Observer &) = delete;
    Observer &operator=(const Observer &) = delete;

    bool isOpen() const { return display_ != nullptr; }

    std::optional<Pixmap> rootPixmap() const
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        std::optional<Pixmap> result;
        if (XGetWindowProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_XROOTPMAP_ID", False), 0,
                               1, False, XA_PIXMAP, &type, &format, &items, &after, &data)
                == Success
            && type == XA_PIXMAP && format == 32 && items == 1)
            result = *reinterpret_cast<unsigned long *>(data);
        if (data)
            XFree(data);
        return result;
    }

    // Whether a top-level window with this title is mapped and viewable.
    bool windowShown(const std::string &title) const
    {
        Window rootReturn = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned count = 0;
        bool shown = false;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &rootReturn, &parent, &children, &count))
            return false;
        for (unsigned i = 0; i < count && !shown; ++i) {
            char *name = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(display_, children[i], &name) && name) {
                shown = title == name && XGetWindowAttributes(display_, children[i], &attributes)
                        && attributes.map_state == IsViewable;
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        return shown;
    }

    // Compares the drawable with the picture pixel for pixel; empty when equal.
    std::string compare(Drawable drawable, const BmpPicture &picture) const
    {
        Window rootReturn = 0;
        int x0 = 0;
        int y0 = 0;
        unsigned width = 0;
        unsigned height = 0;
        unsigned border = 0;
        unsigned depth = 0;
        if (!XGetGeometry(display_, drawable, &rootReturn, &x0, &y0, &width, &height, &border, &depth))
            return "the root pixmap does not exist";
        if (static_cast<int>(width) != picture.width || static_cast<int>(height) != picture.height)
            return "root pixmap is " + std::to_string(width) + "x" + std::to_string(height);
        XImage *image = XGetImage(display_, drawable, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image)
            return "XGetImage failed";
        std::string difference;
        long differing = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const auto actual = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff);
                if (actual == picture.rgb(x, y))
                    continue;
                if (differing++ == 0)
                    difference = "pixel " + std::to_string(x) + "," + std::to_string(y) + ": file "
                                 + std::to_string(picture.rgb(x, y)) + ", root " + std::to_string(actual);
            }
        }
        XDestroyImage(image);
        return differing == 0 ? std::string() : difference + " (" + std::to_string(differing) + " pixels differ)";
    }

private:
    Display *display_;
};

// A copy of the staged program folder in a temporary folder, and the program started from it.
class StagedProgram {
public:
    StagedProgram()
    {
        const QString stage = QStringLiteral(TOLVAN_STAGE_DIR);
        QDirIterator entries(stage, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString source = entries.next();
            const QString target = folder_.path() + "/" + QDir(stage).relativeFilePath(source);
            const bool done = entries.fileInfo().isDir()
                                  ? QDir().mkpath(target)
                                  : QDir().mkpath(QFileInfo(target).path()) && QFile::copy(source, target);
            copied_ = done && copied_;
        }
        copied_ = copied_ && QFileInfo(folder_.path() + "/Tolvan").isExecutable();
    }

    ~StagedProgram() { stop(); }
    StagedProgram(const StagedProgram &) = delete;
    StagedProgram &operator=(const StagedProgram &) = delete;

    bool isReady() const { return folder_.isValid() && copied_; }
    std::string file(const std::string &name) const { return folder_.path().toStdString() + "/" + name; }

    void writeConfig(const std::string &text) const { std::ofstream(file("config.ini"), std::ios::binary) << text; }
    IniFile config() const { return IniFile::load(file("config.ini")); }

    bool start(const std::string &display)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("HOME", folder_.path());
        // No desktop environment: only the root window shows the wallpaper.
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR"})
            environment.remove(name);
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(folder_.path());
        process_.setStandardOutputFile(QString::fromStdString(file("output.log")));
        process_.setStandardErrorFile(QString::fromStdString(file("output.log")), QIODevice::Append);
        process_.start(QString::fromStdString(file("Tolvan")), {});
        return process_.waitForStarted(10000);
    }

    bool isRunning() const { return process_.state() == QProcess::Running; }

    std::string output() const
    {
        std::ifstream in(file("output.log"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The program ends only through its tray menu; a test ends it from outside.
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

private:
    QTemporaryDir folder_;
    bool copied_ = true;
    QProcess process_;
};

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
std::optional<BmpPicture> expectRootShows(const XvfbDisplay &server, const StagedProgram &program, int width,
                                          int height)
{
    Observer observer(server.name());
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
        EXPECT_EQ(observer.compare(*pixmap, *wallpaper), "");
    return wallpaper;
}

// In sanitizer builds the program reports undefined behaviour and memory errors on its output.
void expectNoSanitizerReport(const StagedProgram &program)
{
    const std::string output = program.output();
    EXPECT_EQ(output.find("runtime error:"), std::string::npos) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
}

// Starts the program and waits until its start-up has shown its window (without a tray host it
// always does, as the last visible step of start-up).
void waitForStartUp(const XvfbDisplay &server, StagedProgram &program)
{
    ASSERT_TRUE(program.start(server.name()));
    Observer observer(server.name());
    ASSERT_TRUE(observer.isOpen());
    const bool shown = waitUntil([&] { return !program.isRunning() || observer.windowShown("Tolvan"); });
    ASSERT_TRUE(program.isRunning()) << "the program ended during start-up:\n" << program.output();
    ASSERT_TRUE(shown) << "no Tolvan window within the deadline:\n" << program.output();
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
