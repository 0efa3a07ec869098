#include "services/bus_service_process.h"
#include "services/desktop_service_fixture.h"

#include <QRegularExpression>
#include <QUrl>

namespace tolvan {
namespace {

// The value of a "var name = value;" line of a Plasma script, as written there.
QString scriptValue(const QString &script, const QString &name)
{
    const QRegularExpressionMatch written =
        QRegularExpression(QStringLiteral("^var ") + QRegularExpression::escape(name)
                               + QStringLiteral(" = (\"[^\"\\\\]*\"|\\d+|null);$"),
                           QRegularExpression::MultilineOption)
            .match(script);
    return written.hasMatch() ? written.captured(1) : QStringLiteral("<no ") + name + ">";
}

// The backend's script call made against a stand-in Plasma shell on the test's private
// session bus; the stand-in keeps the last script it was given.
class KdePlasmaServiceTest : public DesktopServiceFixture {
protected:
    KdePlasmaServiceTest()
        : DesktopServiceFixture(DesktopFamily::Kde)
    {
    }

    void SetUp() override
    {
        DesktopServiceFixture::SetUp();
        ASSERT_TRUE(onSessionBus());
        ASSERT_FALSE(requiredProgram(QStringLiteral("dbus-send"), "dbus-bin").isEmpty());
        record_ = folder_.path() + QStringLiteral("/script.js");
    }

    void startShell()
    {
        shell_ = std::make_unique<BusServiceProcess>(QStringLiteral("org.kde.plasmashell"),
                                                     QStringLiteral(TOLVAN_PLASMA_SHELL_STAND_IN),
                                                     QStringList{record_});
        ASSERT_TRUE(shell_->start());
    }

    QString record_;
    std::unique_ptr<BusServiceProcess> shell_;
};

TEST_F(KdePlasmaServiceTest, TheShellIsToldTheFreshCopyAndTheFillModeOfThePlacement)
{
    startShell();
    ASSERT_EQ(backend_->name(), "kde");
    // Placement codes: 0 tiled, 2 stretched, 1 centred; the image plugin's FillMode numbers.
    const struct {
        int code;
        const char *fillMode;
    } cases[] = {{0, "3"}, {2, "0"}, {1, "6"}};
    for (int change = 1; change <= 3; ++change) {
        const auto &c = cases[change - 1];
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(applyChange(change, c.code));
        const QString script = QString::fromUtf8(fileBytes(record_));
        EXPECT_TRUE(script.contains(QStringLiteral("d.wallpaperPlugin = \"org.kde.image\";"))) << script.toStdString();
        EXPECT_EQ(scriptValue(script, QStringLiteral("mode")), c.fillMode);
        // Not told the monitors: every desktop gets the whole wallpaper.
        const QString image = scriptValue(script, QStringLiteral("every"));
        const QUrl uri(image.mid(1, image.size() - 2), QUrl::StrictMode);
        ASSERT_TRUE(uri.isLocalFile()) << script.toStdString();
        EXPECT_EQ(uri.toLocalFile(), freshCopy(change));
    }
}

TEST_F(KdePlasmaServiceTest, NoShellOnTheBusIsAFailedApplication)
{
    EXPECT_FALSE(applyChange(1, 0));
    EXPECT_FALSE(QFile::exists(record_));
}

// Wherever the monitors stand, the script gives each screen, by its geometry, a picture of
// exactly its own part.
TEST_F(KdePlasmaServiceTest, EachScreenGetsAPictureOfItsOwnPartWhereverItStands)
{
    startShell();
    const QRegularExpression part(
        QStringLiteral("\\{x: (-?\\d+), y: (-?\\d+), width: (\\d+), height: (\\d+), image: \"([^\"]+)\"\\}"));
    int change = 0;
    for (const MonitorLayout &layout : monitorLayouts()) {
        SCOPED_TRACE(layout.name);
        const QImage canvas = applyLayout(++change, layout.monitors);
        ASSERT_FALSE(canvas.isNull());
        const QString script = QString::fromUtf8(fileBytes(record_));
        std::vector<std::pair<QRect, QString>> screens;
        for (const QRegularExpressionMatch &match : part.globalMatch(script))
            screens.emplace_back(QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                                       match.captured(4).toInt()),
                                 QUrl(match.captured(5)).toLocalFile());
        ASSERT_EQ(screens.size(), layout.monitors.size()) << script.toStdString();
        const std::vector<QRect> parts = canvasParts(layout.monitors);
        for (std::size_t i = 0; i < layout.monitors.size(); ++i) {
            EXPECT_EQ(screens[i].first, QRect(layout.monitors[i].position, layout.monitors[i].size));
            EXPECT_TRUE(holdsPart(screens[i].second, canvas, parts[i]));
        }
    }
}

} // namespace
} // namespace tolvan
