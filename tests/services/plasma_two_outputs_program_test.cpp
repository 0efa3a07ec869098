// The real program beside the real KDE Plasma 5 (kwin_x11 and plasmashell) on two real outputs
// of different sizes (Xorg with the dummy driver): each screen shows exactly its own part of
// Tolvan.bmp, pixel for pixel, after start-up and after a change by the hot key.

#include "services/desktop_program.h"
#include "services/dummy_xorg_display.h"
#include "services/shown_wallpaper.h"
#include "services/plasma_desktop_session.h"

#include <QUrl>

#include <memory>

namespace tolvan {
namespace {

std::vector<MonitorOutput> monitors()
{
    std::vector<MonitorOutput> monitors;
    for (const DummyXorgDisplay::Output &output : DummyXorgDisplay::twoOutputs())
        monitors.push_back({output.name, output.size, QPoint(output.x, 0)});
    return monitors;
}

// One X server and one desktop for the whole program: Plasma takes many seconds to start.
class PlasmaTwoOutputsProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (sanitizedBuild())
            return;
        server_ = new DummyXorgDisplay;
        started_ = new ::testing::AssertionResult(server_->start(DummyXorgDisplay::twoOutputs()));
        if (!*started_)
            return;
        desktop_ = new PlasmaDesktopSession(server_->name());
        *started_ = desktop_->start(static_cast<int>(DummyXorgDisplay::twoOutputs().size()));
    }

    static void TearDownTestSuite()
    {
        delete started_;
        delete desktop_;
        delete server_;
    }

    void SetUp() override
    {
        if (sanitizedBuild())
            GTEST_SKIP() << "the real desktops are tested in the normal build";
        ASSERT_TRUE(*started_);
        ASSERT_TRUE(program_.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    }

    QString bitmap() const { return QString::fromStdString(program_.file("Tolvan.bmp")); }

    // The pictures the screens' desktops show, one line each.
    QString shownFiles() const { return desktop_->shownFiles(); }

    static DummyXorgDisplay *server_;
    static PlasmaDesktopSession *desktop_;
    static ::testing::AssertionResult *started_;
    StagedProgram program_;
};

DummyXorgDisplay *PlasmaTwoOutputsProgramTest::server_ = nullptr;
PlasmaDesktopSession *PlasmaTwoOutputsProgramTest::desktop_ = nullptr;
::testing::AssertionResult *PlasmaTwoOutputsProgramTest::started_ = nullptr;

TEST_F(PlasmaTwoOutputsProgramTest, EachOutputShowsItsPartAfterStartUpAndAfterAHotKeyChange)
{
    program_.writeConfig(configShowing(2));
    // The program runs in the session: its environment, with the program folder as its home.
    QProcessEnvironment extra = desktop_->environment();
    extra.insert(QStringLiteral("HOME"), QString::fromStdString(program_.folder()));
    ASSERT_TRUE(startedAndOutOfTheWay(server_->name(), program_, extra));
    const QString folder = QUrl::fromLocalFile(QString::fromStdString(program_.folder())).toString();
    ASSERT_TRUE(waitUntil([&] { return shownFiles().count(folder) == 2; })) << shownFiles().toStdString() << "\n"
                                                                            << program_.output();
    EXPECT_EQ(waitUntilShown(server_->name(), bitmap(), monitors()), 0);

    const std::string before = fileBytes(bitmap().toStdString());
    const QString shownBefore = shownFiles();
    ASSERT_TRUE(pressKeys(server_->name(), "ctrl+shift+a"));
    const auto everyOutputChanged = [&] {
        const QStringList now = shownFiles().split('\n', Qt::SkipEmptyParts);
        const QStringList was = shownBefore.split('\n', Qt::SkipEmptyParts);
        if (now.size() != 2 || was.size() != 2)
            return false;
        for (int i = 0; i < 2; ++i) {
            if (now[i] == was[i] || !now[i].startsWith(folder))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(waitUntil(everyOutputChanged)) << shownFiles().toStdString() << "\n" << program_.output();
    EXPECT_NE(fileBytes(bitmap().toStdString()), before);
    EXPECT_EQ(waitUntilShown(server_->name(), bitmap(), monitors()), 0);

    program_.stop();
    EXPECT_EQ(program_.output().find("niet instellen"), std::string::npos) << program_.output();
}

} // namespace
} // namespace tolvan
