#include "platform/desktop/screen_picture_file.h"
#include "unit/monitor_layouts.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tolvan {
namespace {

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The desktop is given one picture for all monitors. Its kind follows the monitors: the
// wallpaper itself where it already is laid out like the screen, a laid-out picture where not;
// the pictures of the kind no longer shown go as soon as the other kind is there.
TEST(ScreenPictureFileTest, ThePictureFollowsTheMonitorsAndTheOtherKindGoes)
{
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/wallpaper/");
    const std::string bitmap = temp.path().toStdString() + "/Tolvan.bmp";
    const MonitorLayout primaryLeft = monitorLayouts()[1];
    const MonitorLayout primaryRight = monitorLayouts()[2];
    const QImage canvas = placeCanvas(canvasSize(primaryLeft.monitors)).convertToFormat(QImage::Format_BGR888);
    ASSERT_TRUE(canvas.save(QString::fromStdString(bitmap), "BMP"));

    ScreenPictureFile screen(folder.toStdString());
    screen.setMonitors(primaryLeft.monitors);
    const auto asItIs = screen.publish(bitmap, QImage()); // read from the file
    ASSERT_TRUE(asItIs.has_value());
    EXPECT_EQ(QImage(QString::fromStdString(*asItIs)).convertToFormat(QImage::Format_BGR888), canvas);

    screen.setMonitors(primaryRight.monitors);
    const auto laidOut = screen.publish(bitmap, canvas);
    ASSERT_TRUE(laidOut.has_value());
    const QImage shown = QImage(QString::fromStdString(*laidOut)).convertToFormat(QImage::Format_BGR888);
    // The primary stands right: its part, the canvas' left half, is on the right.
    EXPECT_EQ(shown.copy(8, 0, 8, 6), canvas.copy(0, 0, 8, 6));
    EXPECT_EQ(shown.copy(0, 0, 8, 6), canvas.copy(8, 0, 8, 6));
    EXPECT_EQ(namesIn(folder), QStringList{QFileInfo(QString::fromStdString(*laidOut)).fileName()});

    screen.setMonitors({primaryLeft.monitors.front()});
    const auto single = screen.publish(bitmap, QImage());
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(namesIn(folder), QStringList{QFileInfo(QString::fromStdString(*single)).fileName()});
}

} // namespace
} // namespace tolvan
