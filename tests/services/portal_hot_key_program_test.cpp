// The real program with its hot key through the desktop portal (TOLVAN_HOT_KEY=portal, as on
// Wayland) against the stand-in GlobalShortcuts portal on the test's private session bus; its
// window lives on a private Xvfb.
#include "services/bus_service_process.h"

#include "integration/started_program.h"

#include <QDBusMessage>
#include <QFileInfo>

#include <fstream>
#include <iterator>
#include <memory>

namespace tolvan {
namespace {

const std::string kHotKeyMessage = "Het is niet mogelijk om CTRL+SHIFT+A (HotKey) te gebruiken";

class PortalHotKeyProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(onSessionBus());
        XObserver::ignoreVanishedWindows();
        ASSERT_TRUE(server_.isRunning());
        ASSERT_TRUE(program_.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
        // The starter collection in order from its second picture, no update checks, no
        // processor-load pause.
        program_.writeConfig("[settings]\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\nplaatsing=3\r\nwisseling=4\r\n"
                             "imgnum=2512140010003\r\nimage=2\r\nvolgorde=2\r\n[kalender]\r\ntoon=0\r\n");
        portalEnvironment_.insert(QStringLiteral("TOLVAN_HOT_KEY"), QStringLiteral("portal"));
    }

    // record: where the portal writes the shortcuts it was asked to bind.
    void startPortal(const char *mode, const std::string &record = {})
    {
        portal_ = std::make_unique<BusServiceProcess>(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral(TOLVAN_PORTAL_STAND_IN),
            QStringList{QString::fromLatin1(mode),
                        QString::fromStdString(record.empty() ? program_.file("bound.txt") : record)});
        ASSERT_TRUE(portal_->start());
    }

    XvfbDisplay server_{"1024x768x24"};
    StagedProgram program_;
    QProcessEnvironment portalEnvironment_;
    std::unique_ptr<BusServiceProcess> portal_;
};

TEST_F(PortalHotKeyProgramTest, TheShortcutThePortalActivatesChangesTheWallpaper)
{
    startPortal("accept");
    waitForStartUp(server_, program_, portalEnvironment_);
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(QString::fromStdString(program_.file("bound.txt"))); }))
        << program_.output();
    const std::string atStart = fileBytes(program_.file("Tolvan.bmp"));
    ASSERT_FALSE(atStart.empty());

    QDBusMessage press = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.tolvan.PortalStandIn"), QStringLiteral("Activate"));
    press << QStringLiteral("change-wallpaper");
    ASSERT_EQ(QDBusConnection::sessionBus().call(press).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(waitUntil([&] { return fileBytes(program_.file("Tolvan.bmp")) != atStart; })) << program_.output();
    EXPECT_TRUE(program_.isRunning()) << program_.output();
    EXPECT_EQ(program_.output().find(kHotKeyMessage), std::string::npos) << program_.output();
}

// The desktop lists the shortcut with a description in the language chosen on the settings page.
TEST_F(PortalHotKeyProgramTest, TheShortcutIsDescribedInTheChosenLanguage)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Nederlands", "Tolvan: volgende achtergrond"},
        {"English", "Tolvan: next wallpaper"},
        {"Espa\xc3\xb1ol", "Tolvan: siguiente fondo de pantalla"},
    };
    for (const auto &[language, description] : cases) {
        SCOPED_TRACE(language);
        XvfbDisplay server("1024x768x24");
        ASSERT_TRUE(server.isRunning());
        StagedProgram program;
        ASSERT_TRUE(program.isReady());
        program.writeConfig(fileBytes(program_.file("config.ini")) + "[taal]\r\ntaal=" + language + "\r\n");
        portal_.reset();
        startPortal("accept", program.file("bound.txt"));
        waitForStartUp(server, program, portalEnvironment_);
        ASSERT_TRUE(waitUntil([&] { return !fileBytes(program.file("bound.txt")).empty(); })) << program.output();
        EXPECT_EQ(fileBytes(program.file("bound.txt")),
                  std::string("change-wallpaper | ") + description + " | CTRL+SHIFT+a\n");
    }
}

// A portal that turns the shortcut down, and no portal at all: the hot-key message, and the
// program goes on once the user has answered it.
TEST_F(PortalHotKeyProgramTest, ARefusingOrMissingPortalIsReported)
{
    for (const char *mode : {"refuse", ""}) {
        SCOPED_TRACE(*mode ? mode : "no portal");
        XvfbDisplay server("1024x768x24");
        ASSERT_TRUE(server.isRunning());
        StagedProgram program;
        ASSERT_TRUE(program.isReady());
        program.writeConfig(fileBytes(program_.file("config.ini")));
        portal_.reset();
        if (*mode)
            startPortal(mode);
        ASSERT_TRUE(program.start(server.name(), portalEnvironment_));
        ASSERT_TRUE(waitUntil([&] { return program.output().find(kHotKeyMessage) != std::string::npos
                                           || !program.isRunning(); }))
            << program.output();
        ASSERT_TRUE(program.isRunning()) << program.output();

        // The message may come before or after the main window: answer the small window.
        XObserver observer(server.name());
        const auto shownWidths = [&](bool wide) {
            const auto sizes = observer.shownWindowSizes("Tolvan");
            return std::any_of(sizes.begin(), sizes.end(), [&](const auto &size) { return (size.first >= 600) == wide; });
        };
        ASSERT_TRUE(waitUntil([&] { return shownWidths(false); })) << "the message is not on the screen";
        ASSERT_TRUE(server.run("sh", {"-c", "for w in $(xdotool search --onlyvisible --name '^Tolvan$'); do"
                                            " eval \"$(xdotool getwindowgeometry --shell \"$w\")\";"
                                            " [ \"$WIDTH\" -lt 600 ] && xdotool windowfocus \"$w\" key Return; done; true"}));
        EXPECT_TRUE(waitUntil([&] { return !shownWidths(false); })) << "the message stays";
        EXPECT_TRUE(waitUntil([&] { return shownWidths(true); })) << program.output();
        EXPECT_TRUE(program.isRunning()) << program.output();
    }
}

} // namespace
} // namespace tolvan
