// The real program on Qt's Wayland platform in a real headless sway with two outputs of
// different sizes: each output shows its part of Tolvan.bmp, pixel for pixel, through the
// swaybg programs Tolvan starts; the next run takes over from them without a bare screen.
#include "services/sway_session.h"

#include "services/desktop_program.h"

#include <QColor>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <set>

namespace tolvan {
namespace {

// Side by side, as sway lays them out; the wallpaper canvas lies over them the same way.
const std::vector<SwaySession::Output> kOutputs = {{QStringLiteral("HEADLESS-1"), QSize(320, 200), 0},
                                                   {QStringLiteral("HEADLESS-2"), QSize(240, 160), 320}};

class SwayWallpaperProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (sanitizedBuild())
            GTEST_SKIP() << "the real desktops are tested in the normal build";
        ASSERT_TRUE(program_.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
        ASSERT_TRUE(session_.start());
        // The session user may not reach the build folder: the portal comes into the session.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVAN_PORTAL_STAND_IN), portal_));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVAN_TEST_BUS_CONFIG), busConfig_));
    }

    void TearDown() override { stopProgram(); }

    // Starts the program as the session's user, in the Wayland session, on a session bus of its
    // own with a hot-key portal that accepts (without one, start-up waits for the user to answer
    // that the hot key cannot be used).
    void startProgram()
    {
        ASSERT_TRUE(session_.giveToUser(QString::fromStdString(program_.folder())));
        tolvan_ = std::make_unique<QProcess>();
        tolvan_->setWorkingDirectory(QString::fromStdString(program_.folder()));
        tolvan_->setStandardOutputFile(QString::fromStdString(program_.file("output.log")), QIODevice::Append);
        tolvan_->setStandardErrorFile(QString::fromStdString(program_.file("output.log")), QIODevice::Append);
        const QString script = QStringLiteral(
            "\"$0\" accept \"$1\" & i=0\n"
            "until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus"
            " org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Desktop | grep -q 'boolean true'; do\n"
            "  i=$((i+1)); [ $i -lt 300 ] || exit 1; sleep 0.1\n"
            "done\n"
            "exec \"$2\"\n");
        const QStringList call = session_.asUser(
            {QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("XDG_SESSION_TYPE=wayland"),
             QStringLiteral("XDG_CURRENT_DESKTOP=sway"), QStringLiteral("dbus-run-session"),
             QStringLiteral("--config-file=") + busConfig_, QStringLiteral("--"),
             QStringLiteral("sh"), QStringLiteral("-c"), script, portal_, session_.path(QStringLiteral("bound.txt")),
             QString::fromStdString(program_.file("Tolvan"))});
        tolvan_->start(call.first(), call.mid(1));
        ASSERT_TRUE(tolvan_->waitForStarted(10000));
    }

    // Ends the program and its bus; what it showed stays.
    void stopProgram()
    {
        if (!tolvan_)
            return;
        session_.endAllBut({QStringLiteral("sway"), QStringLiteral("swaybg")});
        tolvan_->waitForFinished(10000);
    }

    // What each output must show: its part of the wallpaper file as it lies over the outputs.
    std::vector<QImage> expectedParts() const
    {
        const QImage canvas = QImage(QString::fromStdString(program_.file("Tolvan.bmp")), "BMP")
                                  .convertToFormat(QImage::Format_RGB888);
        std::vector<QImage> parts;
        for (const SwaySession::Output &output : kOutputs)
            parts.push_back(canvas.copy(output.x, 0, output.size.width(), output.size.height()));
        return parts;
    }

    bool outputsShow(const std::vector<QImage> &parts) const
    {
        for (std::size_t i = 0; i < kOutputs.size(); ++i) {
            if (session_.screenshot(kOutputs[i].name) != parts[i])
                return false;
        }
        return true;
    }

    // Waits until the wallpaper file is written and every output shows its part of it; the parts.
    std::vector<QImage> waitUntilShown()
    {
        std::vector<QImage> parts;
        const bool shown = waitUntil(
            [&] {
                if (!QFileInfo::exists(QString::fromStdString(program_.file("Tolvan.bmp"))))
                    return false;
                parts = expectedParts();
                return outputsShow(parts);
            },
            kStartDeadlineMs);
        EXPECT_TRUE(shown) << describe();
        return parts;
    }

    std::set<qint64> swaybgProcesses() const
    {
        std::set<qint64> found;
        for (const auto &[process, commandLine] : session_.processes(QStringLiteral("swaybg")))
            found.insert(process);
        return found;
    }

    std::string describe() const
    {
        std::string text = "program output:\n" + program_.output() + "\nswaybg processes:\n";
        for (const auto &[process, commandLine] : session_.processes(QStringLiteral("swaybg")))
            text += QByteArray(commandLine).replace('\0', ' ').toStdString() + "\n";
        const QImage canvas(QString::fromStdString(program_.file("Tolvan.bmp")), "BMP");
        text += "Tolvan.bmp: " + std::to_string(canvas.width()) + "x" + std::to_string(canvas.height()) + "\n";
        for (const SwaySession::Output &output : kOutputs) {
            const QImage shot = session_.screenshot(output.name);
            text += output.name.toStdString() + " shows " + std::to_string(shot.width()) + "x"
                    + std::to_string(shot.height()) + ", top left "
                    + QColor(shot.pixel(0, 0)).name().toStdString() + "\n";
        }
        return text + "sway:\n" + session_.log().toStdString();
    }

    StagedProgram program_{QStringLiteral("tolvan-sway")};
    SwaySession session_{kOutputs};
    std::unique_ptr<QProcess> tolvan_;
    QString portal_ = session_.path(QStringLiteral("portal"));
    QString busConfig_ = session_.path(QStringLiteral("bus.conf"));
};

// Takes screenshots of every output without pause until told to stop, and keeps each one that
// differs from the one before it: every picture the outputs showed for longer than a shot.
class ScreenSampler {
public:
    explicit ScreenSampler(const SwaySession &session)
        : folder_(session.path(QStringLiteral("samples")))
    {
        QDir().mkpath(folder_);
        session.giveToUser(folder_);
        QStringList script = {QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("cd \"$0\" || exit 1; i=0\n"
                                             "while [ ! -e stop ]; do\n"
                                             "  for o in \"$@\"; do\n"
                                             "    grim -o \"$o\" -t ppm shot.ppm || exit 1\n"
                                             "    cmp -s shot.ppm \"last-$o\" ||\n"
                                             "      { cp shot.ppm \"last-$o\"; mv shot.ppm \"$i-$o\"; }\n"
                                             "  done\n"
                                             "  i=$((i+1)); echo $i > rounds\n"
                                             "done\n"),
                              folder_};
        for (const SwaySession::Output &output : kOutputs)
            script << output.name;
        const QStringList call = session.asUser(script);
        process_.start(call.first(), call.mid(1));
    }

    ~ScreenSampler() { stop(); }

    // The number of finished rounds of screenshots.
    int rounds() const
    {
        QFile file(folder_ + QStringLiteral("/rounds"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
    }

    bool stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
        QFile(folder_ + QStringLiteral("/stop")).open(QIODevice::WriteOnly);
        return process_.waitForFinished(30000) && process_.exitCode() == 0;
    }

    // The pictures one output showed, in order.
    std::vector<QImage> shown(const QString &output) const
    {
        QStringList names = QDir(folder_).entryList({QStringLiteral("*-") + output}, QDir::Files);
        const auto round = [](const QString &name) { return name.section('-', 0, 0).toInt(); };
        std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return round(a) < round(b); });
        std::vector<QImage> pictures;
        for (const QString &name : names) {
            if (name.startsWith(QStringLiteral("last-")))
                continue;
            pictures.push_back(QImage(folder_ + "/" + name, "PPM").convertToFormat(QImage::Format_RGB888));
        }
        return pictures;
    }

private:
    QString folder_;
    QProcess process_;
};

TEST_F(SwayWallpaperProgramTest, EachOutputShowsItsPartAndTheNextRunTakesOverWithoutABareScreen)
{
    // The first run: from sway's bare background to the wallpaper.
    program_.writeConfig(configShowing(3));
    startProgram();
    const std::vector<QImage> first = waitUntilShown();
    ASSERT_FALSE(HasFailure());
    const std::set<qint64> firstSwaybg = swaybgProcesses();
    EXPECT_EQ(firstSwaybg.size(), kOutputs.size()) << describe();

    // The wallpaper stays when the program ends.
    stopProgram();
    EXPECT_TRUE(outputsShow(first)) << describe();
    EXPECT_EQ(swaybgProcesses(), firstSwaybg) << describe();

    // The next run shows another picture. The screens are watched throughout: they show the old
    // wallpaper until the new one is there, never sway's bare background in between.
    program_.writeConfig(configShowing(5));
    ASSERT_TRUE(QFile::remove(QString::fromStdString(program_.file("Tolvan.bmp"))));
    ScreenSampler sampler(session_);
    ASSERT_TRUE(waitUntil([&] { return sampler.rounds() > 0; }, 30000)) << "grim takes no screenshots";
    startProgram();
    const std::vector<QImage> second = waitUntilShown();
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(first, second) << "the second run shows the same picture";
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::set<qint64> now = swaybgProcesses();
            return now.size() == kOutputs.size()
                   && std::none_of(now.begin(), now.end(), [&](qint64 p) { return firstSwaybg.count(p) > 0; });
        },
        30000))
        << "the first run's swaybg programs do not end:\n"
        << describe();
    const int roundsAtEnd = sampler.rounds();
    ASSERT_TRUE(waitUntil([&] { return sampler.rounds() > roundsAtEnd; }, 30000));
    ASSERT_TRUE(sampler.stop()) << "grim failed";

    for (std::size_t i = 0; i < kOutputs.size(); ++i) {
        SCOPED_TRACE(kOutputs[i].name.toStdString());
        const std::vector<QImage> shown = sampler.shown(kOutputs[i].name);
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown.front(), first[i]);
        EXPECT_EQ(shown.back(), second[i]);
        for (std::size_t k = 0; k < shown.size(); ++k)
            EXPECT_TRUE(shown[k] == first[i] || shown[k] == second[i])
                << "picture " << k << " of " << shown.size() << " is neither wallpaper; top left "
                << QColor(shown[k].pixel(0, 0)).name().toStdString();
    }
}

} // namespace
} // namespace tolvan
