// The notification pop-up on a real X server: a 1024 x 768 monitor whose bottom
// 30 pixels a panel keeps free (the work area a window manager publishes for it),
// the rise out of the panel, a real click on its "x", what ends up on the screen.

#include "integration/xvfb_display.h"

#include "online/update_check.h"
#include "ui/notification_popup.h"
#include "ui/popup_slide.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace tolvan {
namespace {

// Runs a private X server that reports a work area leaving the bottom 30 pixels to a panel, then
// opens a QApplication on that server and builds the pop-up and the slide that moves it. SetUp
// checks that Qt sees this work area, because every expected position is measured from 738, the
// panel's top edge. Each test drives the slide, then pumps Qt's events until both Qt and the X
// server report the window where it is expected. TearDown destroys everything in the reverse order
// of creation.
class NotificationPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.isRunning());
        // What a window manager publishes for a 30-pixel panel along the bottom edge.
        ASSERT_TRUE(server_.run("xprop", {"-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
                                          "0, 0, 1024, 738"}));
        // QApplication needs argc and argv to stay valid for its whole lifetime, so they live in a
        // member that outlives it.
        arguments_ = std::make_unique<XcbArguments>("notification_popup_test", server_.name());
        application_ = std::make_unique<QApplication>(arguments_->argc, arguments_->argv());
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        // Without this work area, 738 and 636 would not be where the pop-up lands.
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 738));

        popup_ = std::make_unique<TForm3>(nullptr);
        slide_ = std::make_unique<PopupSlide>(nullptr);
        slide_->setPopup(popup_.get());
        PopupContent content;
        content.versionIcon = QImage(32, 32, QImage::Format_ARGB32);
        content.versionIcon.fill(QColor(0, 160, 0));
        content.picturesIcon = content.versionIcon;
        content.version = CheckLines{"Versie 2.0", "Nu te downloaden", "https://example.nl/"};
        content.pictures = CheckLines{"Nieuwe Afbeeldingen", "Ga naar site", "https://example.nl/"};
        popup_->fill(content);
    }
    void TearDown() override
    {
        // The slide goes first because it points at the pop-up, and both widgets go before the
        // QApplication they need.
        slide_.reset();
        popup_.reset();
        application_.reset();
    }

    // The pop-up's top-left corner as the X server has it.
    QPoint serverPosition() const
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11->connection();
        // Translating the window's origin 0,0 to the root gives its position on the screen as the
        // server sees it, whatever Qt believes.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, static_cast<xcb_window_t>(popup_->winId()), root, 0, 0),
            nullptr);
        // On a failed reply, -1,-1 matches no expected position, so any wait on it times out
        // instead of passing.
        const QPoint position = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
        // xcb replies are allocated with malloc and must be released with free.
        std::free(reply);
        return position;
    }

    template <typename Condition>
    static bool waitUntil(Condition condition)
    {
        QElapsedTimer clock;
        clock.start();
        // Polls for up to 10 seconds in 5 ms slices of event handling, then tests once more so a
        // condition met at the deadline still counts.
        while (!condition() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return condition();
    }

    XvfbDisplay server_{"1024x768x24"};
    std::unique_ptr<XcbArguments> arguments_;
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<TForm3> popup_;
    std::unique_ptr<PopupSlide> slide_;
};

TEST_F(NotificationPopupTest, RisesFrom738To636AtLeft702AndIsPaintedThere)
{
    slide_->rise();
    // The pop-up starts with its top on the panel's edge and ends 102 pixels higher, at 636.
    EXPECT_EQ(popup_->pos(), QPoint(702, 738));
    ASSERT_TRUE(waitUntil([&] { return popup_->isVisible() && serverPosition().x() == 702; }));
    // The rise is over once Timer4 stops.
    ASSERT_TRUE(waitUntil([&] { return !slide_->Timer4->isActive(); }));
    EXPECT_EQ(popup_->pos(), QPoint(702, 636));
    ASSERT_TRUE(waitUntil([&] { return serverPosition() == QPoint(702, 636); }));

    // On the screen: the black border just above the panel, cream inside, the icon.
    QImage screen;
    ASSERT_TRUE(waitUntil([&] {
        // The window may be painted later than it moves, so the grab is retried until the cream
        // fill shows.
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return screen.pixelColor(702 + 200, 636 + 50) == QColor(255, 251, 240);
    }));
    // Row 737 is the last one above the panel, and 738 is the panel's first.
    EXPECT_EQ(screen.pixelColor(702 + 100, 737), QColor(0, 0, 0)) << "the bottom border touches the panel";
    EXPECT_NE(screen.pixelColor(702 + 100, 739), QColor(255, 251, 240)) << "nothing of it below the line";
    // The offsets 1+3 and 1+24 lead to the icon's corner, and 16 more reaches the middle of the
    // 32-pixel icon.
    EXPECT_EQ(screen.pixelColor(702 + 1 + 3 + 16, 636 + 1 + 24 + 16), QColor(0, 160, 0));
}

TEST_F(NotificationPopupTest, ClickOnXDuringTheRiseSendsItBackDown)
{
    slide_->rise();
    ASSERT_TRUE(waitUntil([&] { return popup_->y() <= 700; }));
    slide_->Timer4->stop(); // hold it mid-rise while the pointer gets there
    const int heldAt = popup_->y();
    ASSERT_TRUE(waitUntil([&] { return serverPosition() == popup_->pos(); }));
    const QPoint x = popup_->Label2->mapToGlobal(popup_->Label2->rect().center());
    int highest = heldAt;
    QTimer watch;
    // Every millisecond the smallest y is kept, which is the highest point the pop-up reached.
    QObject::connect(&watch, &QTimer::timeout, [&] { highest = std::min(highest, popup_->y()); });
    watch.start(1);

    ASSERT_TRUE(server_.run("xdotool", {"mousemove", QString::number(x.x()), QString::number(x.y()), "click", "1"}));
    ASSERT_TRUE(waitUntil([&] { return slide_->direction == PopupDirection::Sinking; }));
    ASSERT_TRUE(waitUntil([&] { return !popup_->isVisible(); }));
    // Any further rise after the click would have set highest below heldAt.
    EXPECT_EQ(highest, heldAt) << "it never rose further after the click";
    EXPECT_EQ(popup_->y(), 738);
    EXPECT_FALSE(slide_->Timer4->isActive());
}

} // namespace
} // namespace tolvan
