/*
 * Runs the XFCE backend against a real xfconfd on the test's private session bus and reads back,
 * through xfconf-query on the xfce4-desktop channel, what it wrote. SetUp starts the fixture and
 * then the daemon under the fixture's folder. Each test either seeds the channel as xfdesktop
 * would or leaves it empty, applies changes through the fixture's applyChange or applyLayout, and
 * compares each monitor's backdrop properties with the fresh copy or the canvas part the fixture
 * reports.
 */
#include "services/bus_service_process.h"
#include "services/desktop_service_fixture.h"
#include "services/xfce_desktop_session.h"

#include <QRegularExpression>

namespace tolvan {
namespace {

// The real xfconfd on the test's private session bus, keeping its channels under a temporary
// home; the backend's calls reach it there.
class XfceDesktopServiceTest : public DesktopServiceFixture {
protected:
    XfceDesktopServiceTest()
        : DesktopServiceFixture(DesktopFamily::Xfce)
    {
    }

    void SetUp() override
    {
        // The fixture's SetUp runs first, because the daemon's home below is the fixture's
        // folder_.
        DesktopServiceFixture::SetUp();
        xfconfQuery_ = requiredProgram(QStringLiteral("xfconf-query"), "xfconf and libxfconf-0-3");
        const QString daemon = xfconfDaemon();
        // Both lookups happen before either assertion, so a missing xfconf-query and a missing
        // daemon are each looked up before the test stops.
        ASSERT_FALSE(xfconfQuery_.isEmpty());
        ASSERT_FALSE(daemon.isEmpty());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // HOME and XDG_CONFIG_HOME point into the temporary folder, so the daemon keeps its
        // channels there and never touches the user's own configuration.
        environment.insert(QStringLiteral("HOME"), folder_.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_.path() + QStringLiteral("/config"));
        daemon_ = std::make_unique<BusServiceProcess>(QStringLiteral("org.xfce.Xfconf"), daemon, QStringList{},
                                                      environment);
        ASSERT_TRUE(daemon_->start());
    }

    // Runs xfconf-query on the desktop channel; its output without the line end.
    QString query(QStringList arguments) const
    {
        QProcess process;
        // Unlike the daemon, xfconf-query inherits the test process's environment and reaches
        // xfconfd through the session bus.
        process.start(xfconfQuery_, QStringList{QStringLiteral("-c"), QStringLiteral("xfce4-desktop")} + arguments);
        // On a timeout, a crash or a non-zero exit the result is a bracketed error text, never
        // empty, so a comparison with QString() or an expected value fails and shows the error
        // output.
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return QStringLiteral("<xfconf-query failed: ") + QString::fromUtf8(process.readAllStandardError()) + ">";
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QString property(const QString &name) const { return query({QStringLiteral("-p"), name}); }

    // What xfdesktop leaves behind: a picture for each monitor, a style for only one of them.
    void seedTwoMonitors() const
    {
        const QString one = QStringLiteral("/backdrop/screen0/monitorVirtual-1/workspace0/");
        const QString two = QStringLiteral("/backdrop/screen0/monitorVirtual-2/workspace0/");
        // With -n the property is created; a successful set prints nothing, so each seed must
        // return an empty string. Only monitorVirtual-1 gets a style and a colour style.
        for (const QStringList &set : {
                 QStringList{one + "last-image", "string", "/usr/share/backgrounds/xfce/xfce-shapes.svg"},
                 QStringList{one + "image-style", "int", "5"},
                 QStringList{two + "last-image", "string", "/usr/share/backgrounds/xfce/xfce-shapes.svg"},
                 QStringList{one + "color-style", "int", "0"},
             })
            ASSERT_EQ(query({"-p", set[0], "-n", "-t", set[1], "-s", set[2]}), QString());
    }

    QString xfconfQuery_;
    std::unique_ptr<BusServiceProcess> daemon_;
};

TEST_F(XfceDesktopServiceTest, EveryMonitorGetsTheFreshCopyAndTheStyleOfThePlacement)
{
    seedTwoMonitors();
    ASSERT_EQ(backend_->name(), "xfce");
    // Placement codes: 0 tiled, 2 stretched, 1 centred; xfdesktop's image-style numbers.
    const struct {
        int code;
        const char *style;
    } cases[] = {{0, "2"}, {2, "3"}, {1, "1"}};
    for (int change = 1; change <= 3; ++change) {
        const auto &c = cases[change - 1];
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(applyChange(change, c.code));
        const QString fresh = freshCopy(change);
        for (const char *monitor : {"monitorVirtual-1", "monitorVirtual-2"}) {
            SCOPED_TRACE(monitor);
            const QString backdrop = QStringLiteral("/backdrop/screen0/") + monitor + QStringLiteral("/workspace0/");
            EXPECT_EQ(property(backdrop + "last-image"), fresh);
            EXPECT_EQ(property(backdrop + "image-style"), c.style);
        }
    }
    // The seeded colour style is still 0 after three changes: the backend writes only last-image
    // and image-style.
    EXPECT_EQ(property("/backdrop/screen0/monitorVirtual-1/workspace0/color-style"), "0");
    // Existing named monitors keep the backend from adding a monitor0 backdrop.
    EXPECT_FALSE(query({"-l"}).contains(QStringLiteral("monitor0"))) << query({"-l"}).toStdString();
}

TEST_F(XfceDesktopServiceTest, AnEmptyChannelGetsTheFirstMonitorTiled)
{
    // The channel has no properties yet, so the backend has no monitor names to follow and writes
    // under monitor0.
    ASSERT_EQ(query({"-l"}), QString());
    ASSERT_TRUE(applyChange(1, 0));
    const QString backdrop = QStringLiteral("/backdrop/screen0/monitor0/workspace0/");
    EXPECT_EQ(property(backdrop + "last-image"), freshCopy(1));
    EXPECT_EQ(property(backdrop + "image-style"), "2");
}

// Wherever the monitors stand, each monitor's property, named by the monitor, names a picture of
// exactly its own part; properties of monitors that are not connected are left as they were.
TEST_F(XfceDesktopServiceTest, EachMonitorGetsAPictureOfItsOwnPartWhereverItStands)
{
    seedTwoMonitors();
    int change = 0;
    for (const MonitorLayout &layout : monitorLayouts()) {
        SCOPED_TRACE(layout.name);
        ++change;
        const QImage canvas = applyLayout(change, layout.monitors);
        ASSERT_FALSE(canvas.isNull());
        const std::vector<QRect> parts = canvasParts(layout.monitors);
        for (std::size_t i = 0; i < layout.monitors.size(); ++i) {
            SCOPED_TRACE(layout.monitors[i].name.toStdString());
            // The property path is "monitor" followed by the output's name, as xfdesktop names it.
            const QString backdrop = QStringLiteral("/backdrop/screen0/monitor%1/workspace0/").arg(layout.monitors[i].name);
            EXPECT_EQ(property(backdrop + "image-style"), "2");
            EXPECT_TRUE(holdsPart(property(backdrop + "last-image"), canvas, parts[i]));
        }
    }
    // monitorVirtual-2 is in none of the layouts, so its seeded picture must survive every change.
    EXPECT_EQ(property("/backdrop/screen0/monitorVirtual-2/workspace0/last-image"),
              "/usr/share/backgrounds/xfce/xfce-shapes.svg");
    // Only the pictures of the last two changes stay in the private folder.
    const QStringList left = QDir(QString::fromStdString(programFolder_ + "wallpaper"))
                                 .entryList({QStringLiteral("Tolvan-monitor-*")}, QDir::Files);
    EXPECT_LE(left.size(), 6) << left.join(' ').toStdString();
}

// A workspace that has a backdrop gets the pictures too; with single-workspace-mode only the
// workspace xfdesktop shows on all.
TEST_F(XfceDesktopServiceTest, EveryWorkspaceOrTheSingleOneGetsThePictures)
{
    // Layout 2 holds monitorA and monitorB.
    const std::vector<MonitorOutput> monitors = monitorLayouts()[2].monitors; // the primary right
    // Only monitorA gets a workspace3 backdrop, yet the loop below expects workspace3 of both
    // monitors to name change 1's picture.
    ASSERT_EQ(query({"-p", "/backdrop/screen0/monitorA/workspace3/last-image", "-n", "-t", "string", "-s", "/x.png"}),
              QString());
    QImage canvas = applyLayout(1, monitors);
    ASSERT_FALSE(canvas.isNull());
    for (const char *workspace : {"workspace0", "workspace3"}) {
        for (const char *monitor : {"monitorA", "monitorB"}) {
            SCOPED_TRACE(std::string(monitor) + "/" + workspace);
            EXPECT_TRUE(property(QStringLiteral("/backdrop/screen0/%1/%2/last-image").arg(monitor, workspace))
                            .contains(QStringLiteral("Tolvan-monitor-1-")));
        }
    }
    // In single-workspace mode on workspace 3, change 2 may write only workspace3; workspace0 must
    // keep change 1's picture.
    for (const QStringList &set : {QStringList{"/backdrop/single-workspace-mode", "bool", "true"},
                                   QStringList{"/backdrop/single-workspace-number", "int", "3"}})
        ASSERT_EQ(query({"-p", set[0], "-n", "-t", set[1], "-s", set[2]}), QString());
    canvas = applyLayout(2, monitors);
    ASSERT_FALSE(canvas.isNull());
    EXPECT_TRUE(property("/backdrop/screen0/monitorA/workspace3/last-image").contains("Tolvan-monitor-2-1"));
    EXPECT_TRUE(property("/backdrop/screen0/monitorA/workspace0/last-image").contains("Tolvan-monitor-1-1"));
}

} // namespace
} // namespace tolvan
