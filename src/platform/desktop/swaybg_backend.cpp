#include "platform/desktop/swaybg_backend.h"

#include "platform/desktop/desktop_problem_text.h"
#include "platform/desktop/monitor_pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <utility>

#include <sys/types.h>

namespace tolvan {
namespace {

const QString kProgram = QStringLiteral("swaybg");

// Whether the process runs swaybg (an ended one waiting to be reaped does not).
bool runsSwaybg(qint64 process)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(process));
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != kProgram.toUtf8()
        || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray state = stat.readAll();
    return state.mid(state.lastIndexOf(')') + 2, 1) != "Z";
}

// Ends the previous swaybg processes, but only while every new one still runs: a swaybg that
// could not show its picture (it ended at once) leaves the previous picture on the screen. Only
// processes still carrying the name are ended: a number the system gave to another program in
// the meantime is left alone.
void handOver(const std::vector<qint64> &started, const std::vector<qint64> &previous, const QStringList &parts)
{
    if (!std::all_of(started.begin(), started.end(), runsSwaybg))
        return;
    for (const qint64 process : previous) {
        if (runsSwaybg(process))
            ::kill(static_cast<pid_t>(process), SIGTERM);
    }
    for (const QString &part : parts)
        QFile::remove(part);
}

// The swaybg processes showing a part from `folder`, whichever run of the program started them.
std::vector<qint64> swaybgShowingFrom(const QString &folder)
{
    std::vector<qint64> processes;
    const QByteArray prefix = (folder + QStringLiteral("output-")).toLocal8Bit();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const qint64 process = entry.toLongLong(&isNumber);
        if (!isNumber || !runsSwaybg(process))
            continue;
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!commandLine.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &argument : commandLine.readAll().split('\0')) {
            if (argument.startsWith(prefix)) {
                processes.push_back(process);
                break;
            }
        }
    }
    return processes;
}

bool savePng(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

} // namespace

SwaybgBackend::SwaybgBackend(std::string partsFolder, OutputList outputs, Notice notice, int handOverMs)
    : folder_(std::move(partsFolder))
    , outputs_(std::move(outputs))
    , notice_(std::move(notice))
    , handOverMs_(handOverMs)
{
    if (!notice_)
        notice_ = OnceNotice::toStandardError;
}

std::vector<MonitorOutput> SwaybgBackend::applicationThreadOutputs()
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return {};
    return monitorOutputs();
}

QImage SwaybgBackend::outputPart(const QImage &canvas, int offsetX, QSize size)
{
    if (canvas.isNull() || size.isEmpty())
        return QImage(size, QImage::Format_RGB888);
    return monitorPart(canvas, QRect(QPoint(offsetX, 0), size)).convertToFormat(QImage::Format_RGB888);
}

ToolCommand SwaybgBackend::command(const QString &output, const QString &picturePath)
{
    return {kProgram, {QStringLiteral("-o"), output, QStringLiteral("-i"), picturePath, QStringLiteral("-m"),
                       QStringLiteral("stretch")}};
}

Message SwaybgBackend::missingProgramText()
{
    return missingSwaybgText();
}

bool SwaybgBackend::apply(const std::string &bitmapPath, const WallpaperValues &)
{
    return show(QImage(QString::fromStdString(bitmapPath), "BMP"));
}

bool SwaybgBackend::apply(const std::string &, const WallpaperValues &, const std::uint8_t *bgr, int width,
                          int height)
{
    return show(QImage(bgr, width, height, width * 3, QImage::Format_BGR888));
}

bool SwaybgBackend::show(const QImage &canvas)
{
    const QString program = QStandardPaths::findExecutable(kProgram);
    if (program.isEmpty()) {
        if (!noticeGiven_)
            notice_(missingProgramText());
        noticeGiven_ = true;
        return false;
    }
    const std::vector<MonitorOutput> outputs = monitors_.empty() ? outputs_() : monitors_;
    if (canvas.isNull() || outputs.empty() || !QDir().mkpath(QString::fromStdString(folder_)))
        return false;

    const QString folder = QString::fromStdString(folder_);
    const std::vector<qint64> previous = swaybgShowingFrom(folder);
    QStringList previousParts = QDir(folder).entryList({QStringLiteral("output-*.png")}, QDir::Files);
    for (QString &part : previousParts)
        part.prepend(folder);

    ++serial_;
    std::vector<qint64> started;
    bool allShown = true;
    const std::vector<QRect> parts = canvasParts(outputs);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const MonitorOutput &output = outputs[i];
        const QString path = folder + QStringLiteral("output-%1-%2.png").arg(serial_).arg(i + 1);
        const ToolCommand call = command(output.name, path);
        qint64 process = 0;
        if (savePng(monitorPart(canvas, parts[i]), path)
            && QProcess::startDetached(program, call.arguments, QString(), &process)) {
            started.push_back(process);
            previousParts.removeAll(path);
        } else {
            allShown = false;
        }
    }

    // An output whose new swaybg did not start keeps showing the previous picture.
    if (!allShown)
        return false;
    if (handOverMs_ > 0 && QCoreApplication::instance()) {
        // The wallpaper is set from the change's worker thread, which has no event loop:
        // the timer is started on the application's thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [handOverMs = handOverMs_, started, previous, previousParts] {
                QTimer::singleShot(handOverMs, QCoreApplication::instance(),
                                   [started, previous, previousParts] { handOver(started, previous, previousParts); });
            },
            Qt::QueuedConnection);
    } else
        handOver(started, previous, previousParts);
    return true;
}

} // namespace tolvan
