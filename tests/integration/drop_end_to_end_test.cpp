// A real drag and drop on a private X server: a file dragged from another program (a small
// drag source in this test, as a file manager would offer it) onto the running Tolvan.

#include <QApplication>
#include <QDate>
#include <QDrag>
#include <QElapsedTimer>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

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

// A window that starts dragging its files when the mouse is pressed in it, the way a file
// manager offers them: as text/uri-list.
class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> files) : files_(std::move(files))
    {
        setWindowTitle(QStringLiteral("Bestanden"));
        setGeometry(760, 100, 200, 200);
    }
    bool dragEnded() const { return ended_; }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setUrls(files_);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
        ended_ = true;
    }

private:
    QList<QUrl> files_;
    bool ended_ = false;
};

TEST(DropEndToEndTest, AFileDraggedFromAnotherProgramJoinsTheOwnCollection)
{
    XvfbDisplay server("1024x768x24");
    ASSERT_TRUE(server.isRunning());
    StagedProgram program;
    ASSERT_TRUE(program.isReady()) << "no staged program in " << TOLVAN_STAGE_DIR;
    program.writeConfig("[settings]\r\nupdatever=0\r\nupdatewal=0\r\nwisseling=4\r\n[scherm]\r\nlinks=0\r\nboven=0\r\n"
                        "[kalender]\r\ntoon=0\r\n");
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
    source.show();
    QElapsedTimer shown;
    shown.start();
    while (!source.isVisible() && shown.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);

    // Press in the source, move in steps onto Tolvan's picture list, release there.
    QProcess mouse;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(server.name()));
    mouse.setProcessEnvironment(environment);
    mouse.start("xdotool", {"mousemove", "--sync", "860", "200", "sleep", "0.3", "mousedown", "1", "sleep", "0.3",
                            "mousemove", "850", "210", "sleep", "0.3", "mousemove", "600", "250", "sleep", "0.3",
                            "mousemove", "500", "300", "sleep", "0.5", "mousemove", "505", "305", "sleep", "0.5",
                            "mouseup", "1"});
    QElapsedTimer dragging;
    dragging.start();
    while ((!source.dragEnded() || mouse.state() != QProcess::NotRunning) && dragging.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(source.dragEnded()) << "the drag did not end";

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
