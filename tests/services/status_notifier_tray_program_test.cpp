// The tray through StatusNotifierItem, the way Qt offers it in Wayland sessions: with a tray
// host's watcher on the session bus (a stand-in on the test's private bus) the program registers
// its tray item and, set to start minimised, starts hidden; without one it starts shown. The
// window lives on a private Xvfb without an XEmbed tray, so the watcher is the only tray there is.
#include "services/bus_service_process.h"

#include "integration/started_program.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QFileInfo>

#include <fstream>
#include <iterator>
#include <memory>

namespace tolvan {
namespace {

class StatusNotifierTrayProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(onSessionBus());
        XObserver::ignoreVanishedWindows();
        ASSERT_TRUE(server_.isRunning());
        ASSERT_TRUE(program_.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
        // The shipped tables as a first run leaves them, without its marker: a first run would open the window.
        QFile::remove(QString::fromStdString(program_.file("firstrun.ini")));
        ASSERT_TRUE(QFile::rename(QString::fromStdString(program_.file("NEWcollecties.ini")),
                                  QString::fromStdString(program_.file("collecties.ini"))));
        ASSERT_TRUE(QFile::rename(QString::fromStdString(program_.file("NEWimages.ini")),
                                  QString::fromStdString(program_.file("images.ini"))));
        // In order, so that every change shows another picture than the one before.
        program_.writeConfig("[settings]\r\nminimized=1\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\nvolgorde=2\r\n");
    }

    bool mainWindowShown() const
    {
        const auto sizes = observer_.shownWindowSizes("Tolvan");
        return std::any_of(sizes.begin(), sizes.end(), [](const auto &size) { return size.first >= 600; });
    }

    XvfbDisplay server_{"1024x768x24"};
    XObserver observer_{server_.name()};
    StagedProgram program_;
};

TEST_F(StatusNotifierTrayProgramTest, WithAWatcherTheItemIsRegisteredAndTheWindowStartsHidden)
{
    const std::string record = program_.file("items.txt");
    BusServiceProcess watcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral(TOLVAN_WATCHER_STAND_IN),
                              {QString::fromStdString(record)});
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(program_.start(server_.name()));

    ASSERT_TRUE(waitUntil([&] { return !fileBytes(record).empty() || !program_.isRunning(); })) << program_.output();
    // Qt registers the item under the program's own bus connection.
    std::string item = fileBytes(record);
    item.erase(item.find('\n'));
    const QDBusReply<uint> owner = QDBusConnection::sessionBus().interface()->servicePid(QString::fromStdString(item));
    ASSERT_TRUE(owner.isValid()) << item;
    EXPECT_EQ(owner.value(), static_cast<uint>(program_.processId())) << item;
    // The change due at start-up comes after the step that would show the window.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(QString::fromStdString(program_.file("Tolvan.bmp"))); }))
        << program_.output();
    EXPECT_FALSE(mainWindowShown()) << "started hidden in the tray";
    EXPECT_TRUE(program_.isRunning()) << program_.output();
}

// A StatusNotifier host reports each click as an Activate call: two within the desktop's
// double-click interval are the double click, which changes the wallpaper and opens nothing.
TEST_F(StatusNotifierTrayProgramTest, TwoQuickActivationsChangeTheWallpaper)
{
    const std::string record = program_.file("items.txt");
    BusServiceProcess watcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral(TOLVAN_WATCHER_STAND_IN),
                              {QString::fromStdString(record)});
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(program_.start(server_.name()));
    ASSERT_TRUE(waitUntil([&] { return !fileBytes(record).empty() || !program_.isRunning(); })) << program_.output();
    std::string item = fileBytes(record);
    item.erase(item.find('\n'));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(QString::fromStdString(program_.file("Tolvan.bmp"))); }))
        << program_.output();
    QThread::msleep(500);
    const std::string before = fileBytes(program_.file("Tolvan.bmp"));

    QDBusMessage activate = QDBusMessage::createMethodCall(QString::fromStdString(item),
                                                           QStringLiteral("/StatusNotifierItem"),
                                                           QStringLiteral("org.kde.StatusNotifierItem"),
                                                           QStringLiteral("Activate"));
    activate << 10 << 10;
    // A host sends each click as it comes, without waiting for the item's answer to the first.
    QDBusPendingCall first = QDBusConnection::sessionBus().asyncCall(activate);
    QDBusPendingCall second = QDBusConnection::sessionBus().asyncCall(activate);
    for (QDBusPendingCall *click : {&first, &second}) {
        click->waitForFinished();
        ASSERT_FALSE(click->isError()) << click->error().message().toStdString();
    }
    EXPECT_TRUE(waitUntil([&] { return fileBytes(program_.file("Tolvan.bmp")) != before; }, 20000))
        << program_.output();
    QThread::msleep(1500); // past the double-click interval: no single click follows
    EXPECT_FALSE(mainWindowShown()) << "a double click opens no window";
    EXPECT_TRUE(program_.isRunning()) << program_.output();
}

// A tray host that starts after the program (an autostart that beats the panel) still gets the item.
TEST_F(StatusNotifierTrayProgramTest, AWatcherThatComesLaterGetsTheItem)
{
    ASSERT_TRUE(program_.start(server_.name()));
    ASSERT_TRUE(waitUntil([&] { return mainWindowShown() || !program_.isRunning(); })) << program_.output();
    QThread::msleep(3000);
    const std::string record = program_.file("items.txt");
    BusServiceProcess watcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral(TOLVAN_WATCHER_STAND_IN),
                              {QString::fromStdString(record)});
    ASSERT_TRUE(watcher.start());
    EXPECT_TRUE(waitUntil([&] { return !fileBytes(record).empty() || !program_.isRunning(); }, 20000))
        << "the item never came to the watcher\n" << program_.output();
    EXPECT_TRUE(program_.isRunning()) << program_.output();
}

TEST_F(StatusNotifierTrayProgramTest, WithoutAnyTrayTheWindowStartsShown)
{
    ASSERT_TRUE(program_.start(server_.name()));
    EXPECT_TRUE(waitUntil([&] { return mainWindowShown() || !program_.isRunning(); }));
    EXPECT_TRUE(mainWindowShown()) << program_.output();
    EXPECT_TRUE(program_.isRunning()) << program_.output();
}

} // namespace
} // namespace tolvan
