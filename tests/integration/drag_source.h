#pragma once

// A real drag on a private X server: files dragged from another program (a small drag source
// window of the test, as a file manager offers them) and dropped where the mouse is released.

#include <QCoreApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QList>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>
#include <QWidget>

#include <string>
#include <utility>

namespace tolvan {

// A window that starts dragging its files when the mouse is pressed in it, the way a file
// manager offers them: as text/uri-list. Needs the test's QApplication on the same display.
class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> files, const QRect &geometry = QRect(760, 100, 200, 200))
        : files_(std::move(files))
    {
        setWindowTitle(QStringLiteral("Bestanden"));
        setGeometry(geometry);
    }
    bool dragEnded() const { return ended_; }

    // Shows the window and waits until the X server has it.
    void showAndWait()
    {
        show();
        QElapsedTimer shown;
        shown.start();
        while (!isVisible() && shown.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    }

    // Presses the mouse in this window, moves it in steps to `target` (root coordinates) and
    // releases it there, serving the drag meanwhile. False when the drag did not end.
    bool dragTo(const std::string &display, QPoint target)
    {
        const QPoint start = geometry().center();
        const auto number = [](int value) { return QString::number(value); };
        QProcess mouse;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display));
        mouse.setProcessEnvironment(environment);
        mouse.start("xdotool",
                    {"mousemove", "--sync", number(start.x()), number(start.y()), "sleep", "0.3", "mousedown", "1",
                     "sleep", "0.3", "mousemove", number(start.x() - 10), number(start.y() + 10), "sleep", "0.3",
                     "mousemove", number((start.x() + target.x()) / 2), number((start.y() + target.y()) / 2), "sleep",
                     "0.3", "mousemove", number(target.x()), number(target.y()), "sleep", "0.5", "mousemove",
                     number(target.x() + 5), number(target.y() + 5), "sleep", "0.5", "mouseup", "1"});
        QElapsedTimer dragging;
        dragging.start();
        while ((!ended_ || mouse.state() != QProcess::NotRunning) && dragging.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return ended_;
    }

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

} // namespace tolvan
