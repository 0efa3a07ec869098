// The calendar overlay: its dates, its names and its pixels.
#include "wallpaper/calendar.h"
#include "wallpaper/calendar_layout.h"
#include "wallpaper/composition.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tolvan {
namespace {

// Text drawing needs a QGuiApplication; the tests run without a display.
class GuiEnvironment : public ::testing::Environment {
public:
    // The platform must be chosen before the QGuiApplication is built, so the variable is set
    // first. The offscreen plugin lets fonts render without a display.
    void SetUp() override
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps using argc and argv after construction, so both live in members
        // that outlive app_.
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    // Destroys the application once all tests have run.
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    // Thirteen letters plus the terminating NUL fill the 14 characters.
    char name_[14] = "calendar_test";
    // argv ends in a null pointer, as the application expects.
    char *argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};
// The environment is registered during static initialisation, so the application exists before any
// test draws text. gtest takes ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment *const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

using Pixel = std::pair<int, int>; // x, y
using PixelSet = std::set<Pixel>;

// Built once and shared by every test, so the locale lookup runs only on first use.
const CalendarNames &dutch()
{
    static const CalendarNames names = calendarNames(QLocale(QLocale::Dutch, QLocale::Netherlands));
    return names;
}

// Switches every part on and starts the week on the Dutch name of Sunday. With the defaults, a
// 1280-pixel first monitor puts the origin at (55, 25).
CalendarChoices allOn(CalendarCorner corner = CalendarCorner::TopLeft, bool leftMonitor = true)
{
    CalendarChoices options;
    options.show = true;
    options.corner = corner;
    options.leftMonitor = leftMonitor;
    options.weekStartText = "zondag";
    options.showMonth = options.showYear = options.showBorder = options.showToday = true;
    return options;
}

// A canvas of a colour the calendar never uses.
Bitmap plainCanvas(int width, int height)
{
    // The colour (10, 20, 30) matches none of the silver, red, white, grey or black that the tests
    // look for.
    Bitmap b(width, height);
    b.fill(10, 20, 30);
    return b;
}

// Collects the pixels of one exact colour inside area, clipped to the bitmap; the default area
// reaches past any canvas, so the whole bitmap is scanned. Each pixel takes three bytes stored
// blue, green, red, which is why p[2] is compared with red.
PixelSet pixelsOf(const Bitmap &b, int red, int green, int blue, Rect area = {0, 0, 1 << 20, 1 << 20})
{
    PixelSet out;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, b.height()); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, b.width()); ++x) {
            const std::uint8_t *p = b.row(y) + x * 3;
            if (p[2] == red && p[1] == green && p[0] == blue)
                out.insert({x, y});
        }
    return out;
}

// Silver is the frame colour the frame tests expect.
PixelSet silverOf(const Bitmap &b) { return pixelsOf(b, 192, 192, 192); }
// Red is the outline drawn round today.
PixelSet redOf(const Bitmap &b) { return pixelsOf(b, 255, 0, 0); }
// White is the text colour of the title, the day names and the days of the shown month.
PixelSet whiteIn(const Bitmap &b, Rect area) { return pixelsOf(b, 255, 255, 255, area); }
// Grey marks days outside the shown month.
PixelSet greyIn(const Bitmap &b, Rect area) { return pixelsOf(b, 128, 128, 128, area); }

// The one-pixel outline of columns left..right-1 and rows top..bottom-1.
PixelSet outline(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive. For example, outline(65, 29, 230, 50) covers columns 65 to
    // 229 on rows 29 and 49, and rows 29 to 49 on columns 65 and 229.
    PixelSet out;
    for (int x = left; x < right; ++x) {
        out.insert({x, top});
        out.insert({x, bottom - 1});
    }
    for (int y = top; y < bottom; ++y) {
        out.insert({left, y});
        out.insert({right - 1, y});
    }
    return out;
}

PixelSet unite(std::initializer_list<PixelSet> sets)
{
    PixelSet out;
    for (const auto &s : sets)
        out.insert(s.begin(), s.end());
    return out;
}

// The pixels in one set and not the other, for failure messages.
std::string difference(const PixelSet &actual, const PixelSet &expected)
{
    // One counter limits both loops. After 20 extra pixels only 4 missing ones are still listed,
    // because listing stops once the count reaches 24.
    std::string out;
    int shown = 0;
    for (const auto &p : actual)
        if (!expected.count(p) && shown++ < 12)
            out += " +(" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
    for (const auto &p : expected)
        if (!actual.count(p) && shown++ < 24)
            out += " -(" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
    return out;
}

Rect boundingBox(const PixelSet &pixels)
{
    // Starts inverted so that the first pixel sets every edge; an empty set returns this start
    // unchanged.
    Rect r{1 << 20, 1 << 20, -1, -1};
    for (const auto &[x, y] : pixels) {
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        // Right and bottom are one past the last pixel, matching the Rect values the tests compare
        // with.
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
    }
    return r;
}

// White pixels of `text` drawn by plain QPainter with its top-left corner at (x, y), that is
// with its baseline one em below y.
PixelSet referenceText(int x, int y, const QString &text, int pixelSize, Rect area)
{
    // The image reaches 50 pixels past the area so glyphs near its edge are drawn as they would be
    // on the real canvas. Only pure white is compared, which leaves anti-aliased edge pixels out
    // of both sides.
    QImage image(area.right + 50, area.bottom + 50, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        const QFont font = calendarFont(pixelSize);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // drawText takes the baseline, hence y plus one em.
        painter.drawText(QPoint(x, y + pixelSize), text);
    }
    PixelSet out;
    for (int py = area.top; py < area.bottom; ++py)
        for (int px = area.left; px < area.right; ++px)
            if (image.pixel(px, py) == qRgb(255, 255, 255))
                out.insert({px, py});
    return out;
}

// ---- names and dates ----

TEST(CalendarNamesTest, ComeFromTheLocale)
{
    // The names come from the Dutch locale, and each helper returns the name for the given date's
    // weekday or month; for example, 13 December 2009 is a Sunday.
    EXPECT_EQ(dutch().longWeekdays, (QStringList{"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"}));
    EXPECT_EQ(dutch().shortWeekdays, (QStringList{"zo", "ma", "di", "wo", "do", "vr", "za"}));
    EXPECT_EQ(dutch().month(QDate(2009, 12, 15)), "december");
    EXPECT_EQ(dutch().shortWeekday(QDate(2009, 12, 14)), "ma");
    EXPECT_EQ(dutch().longWeekday(QDate(2009, 12, 13)), "zondag");
}

struct GridCase {
    const char *name;
    QDate today;
    QString weekStart;
    QDate firstCell;
    // The 42 cells are six rows of seven days.
    std::string greyMap; // 42 characters, row by row: 'g' grey, '.' white
};

TEST(CalendarGridTest, MonthsAndWeekStarts)
{
    // December 2009 begins on a Tuesday, so a Sunday start puts 29 and 30 November in cells 0 and
    // 1 and 31 December in cell 32, leaving cells 33 to 41 grey. A week-start name that is not one
    // of the Dutch long weekday names starts the grid on the 1st itself.
    const std::vector<GridCase> cases{
        {"December 2009 from Sunday", {2009, 12, 15}, "zondag", {2009, 11, 29},
         "gg....." "......." "......." "......." ".....gg" "ggggggg"},
        {"December 2009 from Monday", {2009, 12, 15}, "maandag", {2009, 11, 30},
         "g......" "......." "......." "......." "....ggg" "ggggggg"},
        {"February 2009 from Sunday", {2009, 2, 10}, "zondag", {2009, 2, 1},
         "......." "......." "......." "......." "ggggggg" "ggggggg"},
        {"August 2009 from Sunday", {2009, 8, 20}, "zondag", {2009, 7, 26},
         "gggggg." "......." "......." "......." "......." "..ggggg"},
        {"unknown week-start name starts on the 1st", {2009, 12, 15}, "Monday", {2009, 12, 1},
         "......." "......." "......." "......." "...gggg" "ggggggg"},
    };
    for (const auto &c : cases) {
        const CalendarGrid grid = calendarGrid(c.today, c.weekStart, dutch());
        EXPECT_EQ(grid[0].date, c.firstCell) << c.name;
        std::string greys;
        for (int n = 0; n < 42; ++n) {
            // Every cell holds the day after the one before it, across all 42 cells.
            EXPECT_EQ(grid[n].date, c.firstCell.addDays(n)) << c.name << " cell " << n;
            greys += grid[n].grey ? 'g' : '.';
        }
        EXPECT_EQ(greys, c.greyMap) << c.name;
    }
}

// Today is marked in exactly one cell. 1 August 2009 is a Saturday, so a Sunday grid begins on 26
// July and 31 August falls in cell 36. A grey 1st of the next month is never marked.
TEST(CalendarGridTest, TodayIsMarkedOnlyInTheMonth)
{
    struct Case {
        QDate today;
        int cell;
    };
    // The 1st: row 1, never the grey 01 of the next month in row 5 or 6.
    for (const Case &c : {Case{{2009, 12, 1}, 2}, Case{{2009, 2, 1}, 0}, Case{{2009, 8, 31}, 36}, Case{{2009, 12, 15}, 16}}) {
        const CalendarGrid grid = calendarGrid(c.today, "zondag", dutch());
        for (int n = 0; n < 42; ++n)
            EXPECT_EQ(grid[n].today, n == c.cell) << c.today.toString().toStdString() << " cell " << n;
    }
}

TEST(CalendarGeometryTest, TitleOriginAndPreviewSize)
{
    CalendarChoices options = allOn();
    const QDate day(2009, 12, 15);
    // Month and year are joined by " / "; each switch drops its own part, and both switched off
    // give an empty title.
    EXPECT_EQ(calendarTitle(day, options, dutch()), "december / 2009");
    options.showYear = false;
    EXPECT_EQ(calendarTitle(day, options, dutch()), "december");
    options.showMonth = false;
    EXPECT_EQ(calendarTitle(day, options, dutch()), "");
    options.showYear = true;
    EXPECT_EQ(calendarTitle(day, options, dutch()), "2009");

    struct OriginCase {
        CalendarCorner corner;
        bool left;
        int width;
        int height;
        int firstWidth;
        QPoint origin;
    };
    using C = CalendarCorner;
        // Left corners sit 55 pixels right of the monitor's left edge and right corners 210 pixels
        // left of its right edge; top corners are at y 25 and bottom ones 220 above the bottom, so
        // 1024 x 768 gives (814, 548). The right monitor starts at the first width, so 1280 + 55 =
        // 1335. When the width equals the first width there is no second monitor, and the left one
        // is used.
        const std::vector<OriginCase> cases{
        {C::BottomRight, true, 1024, 768, 1024, {814, 548}},
        {C::TopRight, false, 2960, 1050, 1280, {2750, 25}},
        {C::TopRight, true, 1280, 1024, 1280, {1070, 25}},
        {C::TopRight, false, 1280, 1024, 1280, {1070, 25}}, // one monitor: same either way
        {C::TopLeft, false, 1280, 1024, 1280, {55, 25}},    // one monitor: stays on the picture
        {C::BottomLeft, false, 2960, 1050, 1280, {1335, 830}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(calendarOrigin(c.corner, c.left, c.width, c.height, c.firstWidth), c.origin)
            << static_cast<int>(c.corner) << " " << c.width;

    // The preview is 393 wide and keeps the picture's aspect: 1200 x 393 / 1600 = 294.75, which
    // gives 295.
    EXPECT_EQ(previewPictureSize(1600, 1200), (Size{393, 295}));
    EXPECT_EQ(previewPictureSize(1000, 1000), (Size{393, 393}));
    EXPECT_EQ(previewCalendarOrigin(C::BottomRight, 295), QPoint(295, 185));
    EXPECT_EQ(previewCalendarOrigin(C::TopLeft, 295), QPoint(0, 5));
}

// ---- pixels ----

TEST(CalendarPixels, FramesAndTodayAreExactOutlines)
{
    Bitmap canvas = plainCanvas(1280, 1024);
    // Each day cell is 21 pixels wide and 20 high, and column 3, row 3 starts at origin + (63,
    // 60). Today's red frame starts one pixel left of that cell and 26 pixels below its top.
    drawCalendar(canvas, 1280, QDate(2009, 12, 15), allOn(), dutch());
    // Origin (55, 25).
    const PixelSet frames = unite({outline(65, 29, 230, 50), outline(65, 51, 230, 67), outline(65, 69, 230, 203)});
    // The three frames are the title, day-name and grid boxes, at origin offsets (10, 4)-(175,
    // 25), (10, 26)-(175, 42) and (10, 44)-(175, 178).
    EXPECT_EQ(silverOf(canvas), frames) << difference(silverOf(canvas), frames);
    // The 15th sits in row 3, column 3 of a grid that begins on Sunday 29 November.
    EXPECT_EQ(redOf(canvas), outline(55 + 63 - 1, 25 + 60 + 26, 55 + 63 + 18, 25 + 60 + 43));
}

TEST(CalendarPixels, CornersAndMonitors)
{
    using C = CalendarCorner;
        struct Case {
        C corner;
        bool left;
        QPoint origin;
    };
    // In each case the silver bounding box must span origin + (10, 4) to origin + (175, 178). This
    // checks all four corners on both monitors of a 2960-wide desktop whose first monitor is 1280
    // wide.
    const std::vector<Case> cases{
        {C::TopLeft, true, {55, 25}},    {C::TopLeft, false, {1335, 25}},
        {C::BottomLeft, true, {55, 830}},   {C::BottomLeft, false, {1335, 830}},
        {C::TopRight, true, {1070, 25}}, {C::TopRight, false, {2750, 25}},
        {C::BottomRight, true, {1070, 830}}, {C::BottomRight, false, {2750, 830}},
    };
    for (const auto &c : cases) {
        Bitmap canvas = plainCanvas(2960, 1050);
        drawCalendar(canvas, 1280, QDate(2009, 12, 15), allOn(c.corner, c.left), dutch());
        const Rect box = boundingBox(silverOf(canvas));
        EXPECT_EQ(box, (Rect{c.origin.x() + 10, c.origin.y() + 4, c.origin.x() + 175, c.origin.y() + 178}))
            << static_cast<int>(c.corner) << (c.left ? " links" : " rechts");
    }
}

TEST(CalendarPixels, TextSitsWhereTheLayoutPutsIt)
{
    Bitmap canvas = plainCanvas(1280, 1024);
    drawCalendar(canvas, 1280, QDate(2009, 12, 15), allOn(), dutch());
    const int X = 55;
    const int Y = 25;
    // Title in white at (X + 23, Y + 5), inside the title frame.
    const Rect title{X + 11, Y + 5, X + 174, Y + 24};
    // Comparing against plain QPainter output in the same font checks the place, the font and the
    // size together.
    EXPECT_EQ(whiteIn(canvas, title), referenceText(X + 23, Y + 5, "december / 2009", 13, title));
    // "15" in row 3, column 3 at (X + 63 + 1, Y + 60 + 27).
    const Rect cell{X + 64, Y + 87, X + 84, Y + 107};
    EXPECT_EQ(whiteIn(canvas, cell), referenceText(X + 64, Y + 87, "15", 13, cell));
    // The day name over column 2 (a Monday) at (X + 42 + 1, Y + 25).
    const Rect head{X + 43, Y + 27, X + 63, Y + 41};
    EXPECT_EQ(whiteIn(canvas, head), referenceText(X + 43, Y + 25, "ma", 13, head));
    // Every text has its black shadow: black pixels right of and below the white ones.
    EXPECT_FALSE(pixelsOf(canvas, 0, 0, 0, cell).empty());
}

TEST(CalendarPixels, GreyAndWhiteDaysFollowTheMonth)
{
    struct Case {
        QDate today;
        QString weekStart;
        std::string greyMap;
    };
    const std::vector<Case> cases{
        {{2009, 12, 15}, "zondag", "gg....." "......." "......." "......." ".....gg" "ggggggg"},
        {{2009, 12, 15}, "maandag", "g......" "......." "......." "......." "....ggg" "ggggggg"},
        {{2009, 8, 20}, "zondag", "gggggg." "......." "......." "......." "......." "..ggggg"},
    };
    for (const auto &c : cases) {
        Bitmap canvas = plainCanvas(1280, 1024);
        CalendarChoices options = allOn();
        options.weekStartText = c.weekStart.toStdString();
        drawCalendar(canvas, 1280, c.today, options, dutch());
        std::string seen;
        for (int r = 1; r <= 6; ++r)
            for (int col = 1; col <= 7; ++col) {
                // The cell in column col and row r starts at origin + 21·col + 1 across and origin
                // + 20·r + 27 down, and is 20 by 19 pixels. For col 3 and r 3 this is (119, 112).
                const Rect area{55 + 21 * col + 1, 25 + 20 * r + 27, 55 + 21 * col + 21, 25 + 20 * r + 46};
                const bool grey = !greyIn(canvas, area).empty();
                const bool white = !whiteIn(canvas, area).empty();
                // A cell with both colours, or with neither, reads '?', so a missing or mixed
                // number fails the comparison.
                seen += grey && !white ? 'g' : (white && !grey ? '.' : '?');
            }
        EXPECT_EQ(seen, c.greyMap) << c.today.toString().toStdString() << " " << c.weekStart.toStdString();
    }
}

TEST(CalendarPixels, OptionsSwitchPartsOff)
{
    const QDate day(2009, 12, 1);
    const int X = 55;
    const int Y = 25;
    const Rect titleArea{X + 10, Y + 4, X + 175, Y + 25};
    const PixelSet lowerFrames = unite({outline(65, 51, 230, 67), outline(65, 69, 230, 203)});

    // 1 December 2009 is a Tuesday, so today sits in row 1, column 3.
    CalendarChoices options = allOn();
    options.showMonth = false;
    options.showYear = false;
    Bitmap canvas = plainCanvas(1280, 1024);
    drawCalendar(canvas, 1280, day, options, dutch());
    EXPECT_EQ(silverOf(canvas), lowerFrames) << "no title frame without a title";
    EXPECT_TRUE(whiteIn(canvas, titleArea).empty());
    // Today the 1st: the frame goes round the white 01 in row 1, column 3.
    EXPECT_EQ(redOf(canvas), outline(X + 63 - 1, Y + 20 + 26, X + 63 + 18, Y + 20 + 43));

    options.showYear = true;
    canvas = plainCanvas(1280, 1024);
    drawCalendar(canvas, 1280, day, options, dutch());
    EXPECT_EQ(silverOf(canvas), unite({outline(65, 29, 230, 50), lowerFrames}));
    const Rect inner{X + 11, Y + 5, X + 174, Y + 24};
    EXPECT_EQ(whiteIn(canvas, inner), referenceText(X + 23, Y + 5, "2009", 13, inner));

    // Without the border and the today outline, nothing silver or red is left, yet the text is
    // still drawn.
    options.showBorder = false;
    options.showToday = false;
    canvas = plainCanvas(1280, 1024);
    drawCalendar(canvas, 1280, day, options, dutch());
    EXPECT_TRUE(silverOf(canvas).empty());
    EXPECT_TRUE(redOf(canvas).empty());
    EXPECT_FALSE(whiteIn(canvas, inner).empty());

    options.show = false;
    canvas = plainCanvas(1280, 1024);
    drawCalendar(canvas, 1280, day, options, dutch());
    // With show off, the canvas must equal the untouched one exactly.
    EXPECT_EQ(canvas, plainCanvas(1280, 1024));
}

TEST(CalendarPixels, PreviewUsesItsOwnScale)
{
    for (const auto &[corner, origin] : {std::pair{CalendarCorner::BottomRight, QPoint(295, 185)},
                                         std::pair{CalendarCorner::TopLeft, QPoint(0, 5)}}) {
        Bitmap preview = plainCanvas(393, 295);
        drawCalendarPreview(preview, QDate(2009, 12, 15), allOn(corner, false), dutch());
        const int X = origin.x();
        const int Y = origin.y();
        // The preview frames are narrower and lower: 80 pixels wide, at origin offsets (10, 6),
        // (10, 16) and (10, 28).
        const PixelSet frames = unite({outline(X + 10, Y + 6, X + 90, Y + 15), outline(X + 10, Y + 16, X + 90, Y + 26),
                                       outline(X + 10, Y + 28, X + 90, Y + 88)});
        const PixelSet silver = silverOf(preview);
        // The 8-pixel text may cover bits of the narrow frames, never add silver elsewhere.
        EXPECT_TRUE(std::includes(frames.begin(), frames.end(), silver.begin(), silver.end()));
        // Rows Y+15, Y+26 and Y+27 are left out; every other row from Y+6 to Y+87 must keep its
        // silver left-edge pixel.
        for (int y = Y + 6; y < Y + 88; ++y)
            if (y != Y + 15 && y != Y + 26 && y != Y + 27)
                EXPECT_TRUE(silver.count({X + 10, y})) << "left edge at row " << y;
        // In the preview, today's outline sits at column offset 33 and row offset 30, in place of
        // 63 and 60 at full size.
        EXPECT_EQ(redOf(preview), outline(X + 33 + 1, Y + 30 + 17, X + 33 + 12, Y + 30 + 27));
    }
}

TEST(CalendarPixels, PartlyOutsideTheCanvasIsClipped)
{
    Bitmap canvas = plainCanvas(300, 150);
    // On a 300 x 150 canvas the bottom-right origin is 300 - 210 and 150 - 220. The title and
    // day-name frames therefore lie wholly above the canvas, and the grid frame, running from -70
    // + 44 = -26 to -70 + 178 = 108, is cut off at row 0.
    drawCalendar(canvas, 300, QDate(2009, 12, 15), allOn(CalendarCorner::BottomRight), dutch());
    // Origin (90, -70): only the lower part of the grid frame is on the canvas.
    const PixelSet expected = outline(100, -26, 265, 108);
    PixelSet visible;
    for (const auto &p : expected)
        if (p.second >= 0)
            visible.insert(p);
    EXPECT_EQ(silverOf(canvas), visible);
}

TEST(CalendarPixels, CompositionDrawsTheCalendarLast)
{
    // With one 1024 x 768 monitor, the calendar origin follows the same corner rule as in the
    // geometry test.
    CompositionInput input;
    input.monitors = {{1024, 768}};
    input.placement = Placement::Vullend;
    input.today = QDate(2009, 12, 15);
    input.calendar = allOn(CalendarCorner::BottomRight);
    // The week start is given as the system locale's name for Sunday. The expected red outline is
    // the Sunday-start one, with the 15th in row 3, column 3.
    input.calendar.weekStartText = QLocale::system().dayName(7).toStdString(); // Sunday, in the system's names
    Bitmap picture(800, 600);
    picture.fill(10, 20, 30);
    const Bitmap canvas = composeWallpaper(input, picture, {});
    // Origin (814, 548).
    EXPECT_EQ(boundingBox(silverOf(canvas)), (Rect{824, 552, 989, 726}));
    EXPECT_EQ(redOf(canvas), outline(814 + 62, 548 + 86, 814 + 81, 548 + 103));
}

} // namespace
} // namespace tolvan
