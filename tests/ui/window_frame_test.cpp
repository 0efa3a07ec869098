// The borderless window's frame: the drawn title strip and buttons, the see-through
// corners, sticking to screen edges, a minimise by the window manager and the tray
// icon's single and double click, and its menu.

#include "core/program_folder.h"
#include "dialog_answer.h"
#include "ui/main_window.h"
#include "ui/program_end.h"
#include "ui/title_bar.h"
#include "ui/tray_clicks.h"
#include "ui/tray_icon_controller.h"
#include "ui/tray_menu.h"
#include "ui/window_snap.h"
#include "unit/temp_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tolvan;

namespace {

// One pixel of a resource picture, alpha removed, for comparison with the drawn strip.
QRgb pixelOf(const QString &file, int x, int y)
{
    return QImage(file).convertToFormat(QImage::Format_RGB32).pixel(x, y) & 0xffffff;
}

} // namespace

TEST(WindowFrame, TitleStripIsDrawnFromItsPictures)
{
    TempFolder folder;
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    auto *bar = window.findChild<TitleBar *>();
    ASSERT_NE(bar, nullptr);
    const QImage strip = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // At the window's start size the strip is 700 by 28.
    ASSERT_EQ(strip.size(), QSize(700, 28));
    const auto at = [&strip](int x, int y) { return strip.pixel(x, y) & 0xffffff; };

    for (const QPoint p : {QPoint(10, 14), QPoint(60, 10), QPoint(200, 20)})
        EXPECT_EQ(at(p.x(), p.y()), pixelOf(":/ui/title.png", p.x(), p.y())) << "title picture at " << p.x();
    // The strip picture is stretched, so its column 1 shows at x = 400.
    EXPECT_EQ(at(400, 14), pixelOf(":/ui/title-strip.png", 1, 14)) << "the strip stretched between";
    // The buttons panel is right-aligned; the offsets 0, 26 and 51 are the left edges of the three
    // buttons within it.
    const int panel = 700 - TitleBar::kButtonsWidth;
    EXPECT_EQ(at(panel + 13, 20), pixelOf(":/ui/minimise-normal.png", 13, 20));
    EXPECT_EQ(at(panel + 26 + 12, 14), pixelOf(":/ui/maximise-normal.png", 12, 14));
    EXPECT_EQ(at(panel + 51 + 20, 14), pixelOf(":/ui/close-normal.png", 20, 14));
    // The last pixel of the strip lies on the close button's background, at its column 50.
    EXPECT_EQ(at(699, 14), pixelOf(":/ui/close-background.png", 50, 14)) << "the close button's background";

    // Each window button runs its command.
    QSignalSpy minimise(bar, &TitleBar::PNGButton1Click);
    QSignalSpy maximise(bar, &TitleBar::PNGButton2Click);
    QSignalSpy close(bar, &TitleBar::PNGButton3Click);
    QTest::mouseClick(bar->findChild<QAbstractButton *>("PNGButton2"), Qt::LeftButton);
    EXPECT_EQ(maximise.count(), 1);
    EXPECT_TRUE(window.isMaximized());
    window.showNormal();
    QTest::mouseClick(bar->findChild<QAbstractButton *>("PNGButton3"), Qt::LeftButton);
    EXPECT_EQ(close.count(), 1);
    // The close button hides the window; minimise was never clicked, so its count stays 0.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(minimise.count(), 0);
}

TEST(WindowFrame, FuchsiaOuterCornersAreSeeThrough)
{
    TempFolder folder;
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    // Two sizes: the mask must follow a resize, not only the first layout.
    for (const QSize size : {QSize(700, 500), QSize(900, 640)}) {
        window.resize(size);
        const QRegion shape = window.mask();
        const int right = size.width() - 1;
        // Each top corner loses three pixels: the corner and its two neighbours.
        for (const QPoint corner : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(right, 0), QPoint(right - 1, 0),
                                    QPoint(right, 1)})
            EXPECT_FALSE(shape.contains(corner)) << size.width() << ": " << corner.x() << "," << corner.y();
        // Points near the corners, mid top edge, the left edge below the title strip and the
        // bottom-right corner stay in the shape: only the top corners are cut.
        for (const QPoint inside : {QPoint(6, 6), QPoint(size.width() / 2, 0), QPoint(right - 8, 8),
                                    QPoint(0, 28), QPoint(right, size.height() - 1)})
            EXPECT_TRUE(shape.contains(inside)) << size.width() << ": " << inside.x() << "," << inside.y();
    }
}

TEST(WindowFrame, DraggedWindowSticksToTheScreenEdges)
{
    // snapToEdges returns the new top-left. Right and bottom: 1280 − 700 = 580 and 1024 − 500 =
    // 524, reached from 575 and 530, gaps of 5 and 6; gaps of 7 and 9 also snap, 20 does not.
    const QRect area(0, 0, 1280, 1024);
    const struct {
        QRect frame;
        QPoint expected;
    } cases[] = {
        {{7, 300, 700, 500}, {0, 300}},       // near the left edge
        {{-9, -4, 700, 500}, {0, 0}},         // a little past the top-left corner
        {{575, 530, 700, 500}, {580, 524}},   // near the right and bottom edges
        {{300, 200, 700, 500}, {300, 200}},   // far from every edge
        {{20, 200, 700, 500}, {20, 200}},     // just outside the distance
        {{1290, 200, 700, 500}, {1290, 200}}, // on the next monitor's side: not this area's
    };
    for (const auto &c : cases)
        EXPECT_EQ(snapToEdges(c.frame, area), c.expected) << c.frame.x() << "," << c.frame.y();
    // On the second area, 1288 is 8 from its left edge 1280 and 5 from its top 0, so both snap.
    EXPECT_EQ(snapToEdges(QRect(1288, 5, 700, 500), QRect(1280, 0, 1680, 1050)), QPoint(1280, 0))
        << "the second monitor's own edges";
}

TEST(WindowFrame, WithoutATrayMinimiseKeepsTheTaskbarEntryAndSaves)
{
    TempFolder folder;
    folder.write("collecties.ini", "1;001;Natuur;;\r\n");
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    ASSERT_TRUE(window.isVisible());
    // No tray icon is made, so the window must stay reachable another way.
    ASSERT_EQ(window.tray().CoolTrayIcon1, nullptr) << "the offscreen platform has no tray";
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::Tool)) << "without a tray the window needs a taskbar entry";
    // Column 2 is the name column, as the saved line shows.
    window.context().collections.setCell(0, 2, "Changed");
    window.setWindowState(Qt::WindowMinimized); // as the window manager reports it
    EXPECT_TRUE(window.isMinimized()) << "not hidden: without a tray nothing would bring it back";
    // The minimise saves at once, before any event loop runs.
    EXPECT_EQ(folder.read("collecties.ini"), "1;001;Changed;;\r\n");

    // The tray's click handler still restores the window though no icon exists.
    window.tray().CoolTrayIcon1Click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());

    window.close(); // closing hides it; the program goes on
    EXPECT_FALSE(window.isVisible());
}

TEST(WindowFrame, TrayMenuShowsTheWindowOnItsTabAndAsksBeforeEnding)
{
    TempFolder folder;
    TForm1 window(ProgramFolder(folder.path()));
    window.FormCreate();
    TrayMenu *menu = window.tray().PopupMenu1;
    const struct {
        QAction *item;
        int tab;
    } cases[] = {{menu->Configuratie1, 0}, {menu->Configuratie2, 1}, {menu->Kalender1, 2},
                 {menu->Addon1, 3},        {menu->Info1, 4}};
    for (const auto &c : cases) {
        window.hide();
        // Each round starts hidden on another tab, 4 for the Kalender item and 2 otherwise, so
        // both the show and the tab switch are tested.
        window.PageControl1->setCurrentIndex(c.tab == 2 ? 4 : 2);
        c.item->trigger();
        EXPECT_TRUE(window.isVisible()) << c.tab;
        EXPECT_EQ(window.PageControl1->currentIndex(), c.tab);
    }

    DialogAnswer answer("Nee");
    // "Nee" to the exit confirmation leaves the program running and the window shown.
    menu->Afsluiten1->trigger();
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(answer.title, "Graag bevestigen");
    EXPECT_FALSE(window.programEnd().isExiting()) << "the second button keeps the program";
    EXPECT_TRUE(window.isVisible());
}

TEST(WindowFrame, TrayDoubleClickIsNotAlsoASingleClick)
{
    QSystemTrayIcon icon;
    TrayClicks clicks(&icon);
    QSignalSpy single(&clicks, &TrayClicks::singleClick);
    QSignalSpy twice(&clicks, &TrayClicks::doubleClick);

    // Qt's order for a double click: Trigger, then DoubleClick.
    clicks.activated(QSystemTrayIcon::Trigger);
    clicks.activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(twice.count(), 1);
    // No single click may follow later: the wait must time out.
    EXPECT_FALSE(single.wait(QApplication::doubleClickInterval() * 2)) << "the first click of a double click";

    clicks.activated(QSystemTrayIcon::Trigger);
    // A lone Trigger is held back for the double-click interval before singleClick fires.
    EXPECT_EQ(single.count(), 0) << "not before the double-click interval has passed";
    EXPECT_TRUE(single.wait(QApplication::doubleClickInterval() * 4));
    EXPECT_EQ(twice.count(), 1);

    // Context belongs to the menu and emits neither signal.
    clicks.activated(QSystemTrayIcon::Context);
    EXPECT_FALSE(single.wait(QApplication::doubleClickInterval() * 2)) << "the menu's click is neither";

    // A StatusNotifierItem host reports two activations; within the interval they are one double click.
    clicks.activated(QSystemTrayIcon::Trigger);
    clicks.activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(twice.count(), 2);
    EXPECT_FALSE(single.wait(QApplication::doubleClickInterval() * 2)) << "nor a single click besides";
    // Over the whole test only the earlier lone Trigger made a single click.
    EXPECT_EQ(single.count(), 1);
}
