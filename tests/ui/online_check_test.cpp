// The online check through the real window: "On-Line check" on the settings page,
// the failure box, the pop-up filled and sliding, its "x" and its links, Timer3 at
// start-up, against a real HTTP server on 127.0.0.1.

#include "collections_fixture.h"
#include "online/popup_geometry.h"
#include "online/update_check.h"
#include "ui/notification_popup.h"
#include "ui/popup_slide.h"
#include "ui/settings_page.h"
#include "unit/http_test_server.h"
#include "unit/popup_icons.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>

using namespace tolvan;

namespace {

using Kind = HttpTestServer::Kind;

// Runs the event loop until the condition holds or ten seconds have passed.
template <typename Condition>
bool waitUntil(Condition condition)
{
    // The ten-second deadline makes a condition that never holds fail the test instead of hanging
    // it. processEvents with a 10 ms cap lets timers, replies from the test server and the popup's
    // slide steps run between checks. The condition is evaluated once more at the end, so a
    // timeout returns false.
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// The lines of the first monitor, which here has no panel.
PopupLines expectedLines()
{
    // Worked for a 1920×1080 screen: x = 1920 − 292 − 30 = 1598, a y of 1080 − 102 = 978 and a y
    // of 1080. 292×102 is the popup's size (see LooksAsDesigned), so at the first y its bottom
    // edge meets the screen's bottom edge and at the second it lies just below the screen.
    const QRect monitor = QGuiApplication::primaryScreen()->geometry();
    const int hidden = monitor.height();
    return {monitor.width() - 292 - 30, hidden - 102, hidden};
}

// SetUp writes the popup icons into the temp folder. Each test then calls start() with its
// settings, which builds the main window and the popup over that folder.
class OnlineCheckTest : public ::testing::Test {
protected:
    // ASSERT here ends the test before start() runs, so no window is built without its icons.
    void SetUp() override { ASSERT_TRUE(writePopupIcons(folder)); }

    // `choices`: more keys of section "settings"; `sections`: further sections.
    void start(const std::string &sections = {}, const std::string &choices = {})
    {
        // [maker] site points at the test server, so every check in these tests fetches from
        // 127.0.0.1. `choices` is inserted inside [settings] ahead of [next], and `sections` is
        // appended after [maker].
        folder.write("config.ini", "[settings]\r\nminimized=0\r\n" + choices + "[next]\r\ndatum=01-01-2100\r\n[maker]\r\nsite=" +
                                       server.site().toStdString() + "\r\n" + sections);
        // Calling start() again, as the Timer3 test does, rewrites config.ini and replaces the
        // window and the popup, which destroys the previous ones.
        window = std::make_unique<TForm1>(ProgramFolder(folder.path()));
        window->FormCreate();
        popup = std::make_unique<TForm3>(nullptr);
        window->useNotificationPopup(popup.get());
        // A failed ASSERT here returns only from start(), not from the test, so a test that goes
        // on afterwards would use null pointers.
        check = window->findChild<UpdateCheck *>();
        slide = window->findChild<PopupSlide *>();
        ASSERT_TRUE(check && slide);
    }

    // Members are destroyed in reverse order, so the window and the popup go before the server and
    // the folder they use.
    TempFolder folder;
    HttpTestServer server;
    std::unique_ptr<TForm1> window;
    std::unique_ptr<TForm3> popup;
    UpdateCheck *check = nullptr;
    PopupSlide *slide = nullptr;
};

// "On-Line check" cannot start a second check while one runs, the automatic one too.
TEST_F(OnlineCheckTest, TheButtonIsDisabledWhileACheckRuns)
{
    // With a Silent answer the server sends nothing, so the check can only end through its stall
    // timeout.
    server.answer("/tolvan/check.dat", {200, "[tolvan]\r\n", Kind::Silent});
    start();
    // 800 ms keeps each of the two checks well inside waitUntil's ten seconds.
    check->setStallTimeout(std::chrono::milliseconds(800));
    collections_test::MessageAnswers answers;
    QPushButton *button = window->TabSheet2->BitBtn2;
    ASSERT_TRUE(button->isEnabled());

    // The click starts the check at once: it is already running and the button disabled before any
    // event is processed.
    button->click();
    EXPECT_TRUE(check->isRunning());
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !check->isRunning(); }));
    EXPECT_TRUE(button->isEnabled());

    // Timer3Timer is called directly to run the automatic check; it must disable the same button.
    check->Timer3Timer();
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !check->isRunning(); }));
    EXPECT_TRUE(button->isEnabled());
    // One request per check: the button press and Timer3.
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(answers.texts.size(), 2u) << "each check ended with the failure message";
}

TEST_F(OnlineCheckTest, FailedDownloadShowsTheBoxThenTheEarlierFileRises)
{
    // The three failure lines of the language file are joined with "\n" into a single message box
    // text.
    folder.write("English.lng", "[OverigeSchermen]\r\nMsg12=Automatic update failed\r\n"
                                "Msg13=If you see this more often\r\nMsg14=switch the check off in the settings\r\n");
    // An earlier check file in the program folder: once the download fails, the pop-up is filled
    // from this file's English lines.
    folder.write("check.dat", "[tolvan]\r\nEnglish1=Version 1.9\r\nEnglishUrl=https://example.nl/v\r\n");
    start("[taal]\r\ntaal=English\r\n");
    collections_test::MessageAnswers answers;

    window->TabSheet2->BitBtn2->click();
    ASSERT_TRUE(waitUntil([&] { return !check->isRunning(); }));

    EXPECT_EQ(answers.texts, std::vector<QString>{
                                 "Automatic update failed\nIf you see this more often\nswitch the check off in the settings"});
    EXPECT_EQ(server.paths(), std::vector<QByteArray>{"/tolvan/check.dat"});
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->Label3->text(), "Version 1.9");
    EXPECT_EQ(popup->Label4->text(), "Download");
    EXPECT_EQ(popup->Label5->text(), "https://example.nl/v");
    EXPECT_EQ(popup->Label6->text(), "Nieuwe Afbeeldingen");
    EXPECT_EQ(popup->Label7->text(), "Ga naar site");
    // The "go to site" link is the configured site plus "tolvan/".
    EXPECT_EQ(popup->Label8->text(), server.site() + "tolvan/");
    EXPECT_FALSE(popup->Image1->pixmap().isNull());
    EXPECT_FALSE(popup->Image2->pixmap().isNull());

    const PopupLines lines = expectedLines();
    EXPECT_EQ(popup->x(), lines.left);
    // Right after the check the pop-up is lower than its resting line and still rising.
    EXPECT_GT(popup->y(), lines.resting) << "it starts behind the taskbar and rises";
    // Timer4 drives the slide, so once it stops the rise has finished.
    ASSERT_TRUE(waitUntil([&] { return !slide->Timer4->isActive(); }));
    EXPECT_EQ(popup->y(), lines.resting);
    EXPECT_TRUE(popup->Timer1->isActive()) << "the withdrawal counts from the appearance";

    // The withdrawal: it sinks back and closes.
    popup->Timer1->start(50); // its ten seconds, shortened
    ASSERT_TRUE(waitUntil([&] { return !popup->isVisible(); }));
    EXPECT_EQ(popup->y(), lines.hidden);
    EXPECT_FALSE(slide->Timer4->isActive());
    EXPECT_FALSE(popup->Timer1->isActive());
}

TEST_F(OnlineCheckTest, HangingDownloadLeavesTheWindowWorkingAndASecondPressStartsNothing)
{
    // Same silent server as above, with 1500 ms before the check gives up.
    server.answer("/tolvan/check.dat", {200, "[tolvan]\r\n", Kind::Silent});
    start();
    check->setStallTimeout(std::chrono::milliseconds(1500));
    collections_test::MessageAnswers answers;
    // The ticker fires every 20 ms on the caller's event loop. Over about 1.5 s roughly 75 ticks
    // are expected, so more than 10 shows that the loop was not blocked.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);

    window->TabSheet2->BitBtn2->click();
    // Waiting for the request ensures that the second click lands while the first check is still
    // running.
    ASSERT_TRUE(waitUntil([&] { return server.requests() == 1; }));
    window->TabSheet2->BitBtn2->click();
    ASSERT_TRUE(waitUntil([&] { return !check->isRunning(); }));

    EXPECT_GT(ticks, 10) << "the event loop kept turning while the server said nothing";
    // Still one request: the second press started no check.
    EXPECT_EQ(server.requests(), 1);
    ASSERT_EQ(answers.texts.size(), 1u);
    // No language file here, so the message appears in the default Dutch text.
    EXPECT_TRUE(answers.texts[0].startsWith("Automatische update niet gelukt\n"));
    EXPECT_FALSE(popup->isVisible()) << "no check file, no pop-up";
}

TEST_F(OnlineCheckTest, Timer3IsArmedAtStartUpOnlyWhenTheCheckIsDue)
{
    // Each case gives an [update] section, more [settings] keys, and whether Timer3 must be
    // running right after start-up.
    struct Case {
        const char *update;
        const char *choices;
        bool armed;
    };
    const Case cases[] = {
        {"", "", true},
        {"[update]\r\ndatum=01-01-2100\r\n", "", false},
        {"[update]\r\ndatum=01-01-2001\r\n", "updatever=0\r\n", true},
        {"[update]\r\ndatum=01-01-2001\r\n", "updatever=0\r\nupdatewal=0\r\n", false},
    };
    for (const Case &c : cases) {
        // The server is shared across the cases, so a zero request count holds for every start-up
        // together.
        start(c.update, c.choices);
        const auto *timer3 = window->findChild<QTimer *>(QStringLiteral("Timer3"));
        ASSERT_TRUE(timer3);
        EXPECT_EQ(timer3->isActive(), c.armed) << c.update << c.choices;
        EXPECT_EQ(server.requests(), 0) << "nothing is fetched during start-up";
    }
}

// Tests the pop-up and its slide without the main window. The pictures link is a file path, which
// LinksOpenOnlyForWebAddresses uses to check that such a link opens nothing.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slide.setPopup(&popup);
        PopupContent content;
        content.versionIcon = QImage(32, 32, QImage::Format_ARGB32);
        content.picturesIcon = content.versionIcon;
        content.version = CheckLines{"Versie 2.0", "Nu te downloaden", "https://example.nl/versie"};
        content.pictures = CheckLines{"Zomer", "Twaalf nieuwe", "/etc/passwd"};
        popup.fill(content);
    }

    // owner is declared before slide because slide is constructed with it as parent.
    QObject owner;
    PopupSlide slide{&owner};
    TForm3 popup{nullptr};
};

TEST_F(PopupTest, LooksAsDesigned)
{
    EXPECT_EQ(popup.size(), QSize(292, 102));
    EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(popup.windowFlags() & Qt::WindowStaysOnTopHint);
    // 200/255 ≈ 0.784; the 0.01 tolerance allows for the platform's rounding of the opacity.
    EXPECT_NEAR(popup.windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_EQ(popup.palette().color(QPalette::Window), QColor(255, 251, 240));
    EXPECT_EQ(popup.Label1->pos(), QPoint(9, 3)) << "8,2 inside the one-pixel border";
    EXPECT_EQ(popup.Label2->geometry(), QRect(281, 2, 7, 13));
    EXPECT_EQ(popup.Image2->geometry(), QRect(4, 65, 32, 32));
    EXPECT_EQ(popup.Label7->pos(), QPoint(41, 81));
    EXPECT_EQ(popup.Label3->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_TRUE(popup.Label3->font().bold());
    EXPECT_FALSE(popup.Label5->isVisibleTo(&popup));

    // A choice that is off hides its lines and keeps its link.
    PopupContent off;
    // Only the version lines are given and the pictures lines are left off: their label lines
    // hide, and Label8 keeps the link from SetUp's fill.
    off.version = CheckLines{"a", "b", "https://example.nl/nieuw"};
    popup.fill(off);
    EXPECT_TRUE(popup.Label3->isVisibleTo(&popup));
    EXPECT_FALSE(popup.Label6->isVisibleTo(&popup));
    EXPECT_FALSE(popup.Label7->isVisibleTo(&popup));
    EXPECT_EQ(popup.Label8->text(), "/etc/passwd");
}

TEST_F(PopupTest, XDuringARiseSinksAtOnce)
{
    const PopupLines lines = expectedLines();
    // rise() puts the pop-up on the hidden line before the first slide step.
    slide.rise();
    EXPECT_EQ(popup.pos(), QPoint(lines.left, lines.hidden));
    // Waiting for 20 pixels of rise ensures that the click on the "x" lands in the middle of the
    // rise.
    ASSERT_TRUE(waitUntil([&] { return popup.y() <= lines.hidden - 20; }));
    ASSERT_TRUE(slide.Timer4->isActive());

    const int top = popup.y();
    QTest::mouseClick(popup.Label2, Qt::LeftButton);
    EXPECT_EQ(slide.direction, PopupDirection::Sinking);
    // One manual step of the slide timer: y grows by one pixel, so the pop-up is moving down.
    slide.Timer4Timer();
    EXPECT_EQ(popup.y(), top + 1) << "the next step already goes down";
    ASSERT_TRUE(waitUntil([&] { return !popup.isVisible(); }));
    EXPECT_EQ(popup.y(), lines.hidden);
    EXPECT_FALSE(slide.Timer4->isActive());

    // A new check while it is up starts again from the hidden line.
    slide.rise();
    ASSERT_TRUE(waitUntil([&] { return !slide.Timer4->isActive(); }));
    EXPECT_EQ(popup.y(), lines.resting);
    // A rise while the pop-up rests on its line sends it back to the hidden line to rise again.
    slide.rise();
    EXPECT_EQ(popup.y(), lines.hidden);
    EXPECT_EQ(slide.direction, PopupDirection::Rising);
}

TEST_F(PopupTest, LinksOpenOnlyForWebAddresses)
{
    // Clicks a line with QTextBrowser standing in for the desktop's browser: its
    // setSource(QUrl) slot records the address handed to the system.
    const auto openedBy = [](QWidget *line) {
        QTextBrowser browser;
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "setSource");
        QTest::mouseClick(line, Qt::LeftButton);
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        return browser.source().toString().toStdString();
    };
    // The version's two lines and its icon must all open the version address.
    for (QWidget *line : {static_cast<QWidget *>(popup.Label3), static_cast<QWidget *>(popup.Label4),
                          static_cast<QWidget *>(popup.Image1)})
        EXPECT_EQ(openedBy(line), "https://example.nl/versie") << line->objectName().toStdString();
    for (QWidget *line : {static_cast<QWidget *>(popup.Label6), static_cast<QWidget *>(popup.Label7),
                          static_cast<QWidget *>(popup.Image2)})
        EXPECT_EQ(openedBy(line), "") << "a file path is not opened";
}

} // namespace
