#include "services/bus_service_process.h"
#include "services/desktop_service_fixture.h"

#include <QRegularExpression>
#include <QUrl>

namespace tolvan {
namespace {

// The value of a d.writeConfig(key, value) line of a Plasma script, as written there.
QString writtenConfig(const QString &script, const QString &key)
{
    const QRegularExpressionMatch written =
        QRegularExpression(QStringLiteral("d\\.writeConfig\\(\"") + QRegularExpression::escape(key)
                           + QStringLiteral("\", (\"[^\"\\\\]*\"|\\d+)\\);"))
            .match(script);
    return written.hasMatch() ? written.captured(1) : QStringLiteral("<no ") + key + ">";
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
        EXPECT_EQ(writtenConfig(script, QStringLiteral("FillMode")), c.fillMode);
        const QString image = writtenConfig(script, QStringLiteral("Image"));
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

} // namespace
} // namespace tolvan
