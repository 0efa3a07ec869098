// A real drag and drop on a private X server: a file dragged from another program (a small
// drag source in this test, as a file manager would offer it) onto the running Tolvan.

#include "integration/drag_source.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "integration/started_program.h" // last: Xlib's macros

namespace tolvan {
namespace {

namespace fs = std::filesystem;

TEST(DropEndToEndTest, AFileDraggedFromAnotherProgramJoinsTheOwnCollection)
{
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram program;
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    program.writeConfig(kQuietWindowAtOrigin);
    waitForStartUp(server, program);

    // The own drag-and-drop collection "Eigen foto's" is the third row of the collection
    // list; clicking its name makes it current.
    ASSERT_EQ(program.output().find("Tolvan:"), std::string::npos) << program.output();
    ASSERT_TRUE(server.run("xdotool", {"mousemove", "80", "143", "click", "1"}));

    const std::string picture = fileBytes(program.file("images/2512149010001.png"));
    ASSERT_FALSE(picture.empty()) << "the starter collection has a PNG picture";
    QTemporaryDir downloads;
    const QString dropped = downloads.path() + "/Zonnebloem.png";
    {
        std::ofstream(dropped.toStdString(), std::ios::binary) << picture;
    }

    std::string display = server.name();
    char name[] = "drop_end_to_end_test";
    char platformOption[] = "-platform";
    char platform[] = "xcb";
    char displayOption[] = "-display";
    char *argv[] = {name, platformOption, platform, displayOption, display.data(), nullptr};
    int argc = 5;
    QApplication application(argc, argv);
    DragSource source({QUrl::fromLocalFile(dropped)});
    source.showAndWait();

    // Press in the source, move in steps onto Tolvan's picture list, release there.
    ASSERT_TRUE(source.dragTo(server.name(), QPoint(500, 300))) << "the drag did not end";

    // The dropped data is fetched from the source while the drop is handled: keep serving.
    const std::string stored =
        program.file("images/" + QDate::currentDate().toString("yyMMdd").toStdString() + "9010001.png");
    QElapsedTimer storing;
    storing.start();
    // The copy appears before its last bytes are written: wait for the whole file.
    while (fileBytes(stored) != picture && storing.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(fs::exists(stored)) << program.output();
    EXPECT_TRUE(fileBytes(stored) == picture) << "the stored file differs from the dropped one";
    EXPECT_EQ(program.output().find("Tolvan:"), std::string::npos) << "no message was shown:\n" << program.output();
    EXPECT_TRUE(program.isRunning()) << program.output();
    expectNoSanitizerReport(program);
}

} // namespace
} // namespace tolvan
