#pragma once

// A stand-in for the swaybg program and a telling canvas, for tests of the backend that starts
// one swaybg per output.

#include "unit/temp_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace tolvan {

// A canvas whose every pixel tells its own place.
inline QImage numberedCanvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            canvas.setPixel(x, y, qRgb(x * 20, y * 40, 7));
    }
    return canvas;
}

// Whether a process is gone (or only waits to be reaped).
inline bool ended(qint64 process)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

inline bool endsSoon(qint64 process)
{
    const QDeadlineTimer deadline(10000);
    while (!ended(process) && !deadline.hasExpired())
        QThread::msleep(20);
    return ended(process);
}

// A program named swaybg that notes its process number and arguments and then stays, as
// swaybg does, until it is told to end; for the output named in SWAYBG_FAIL it ends at once, as
// swaybg does when it cannot show its picture.
class SwaybgStandIn {
public:
    SwaybgStandIn()
    {
        QDir().mkpath(QString::fromStdString(folder_.file("bin")));
        folder_.write("bin/swaybg", "#!/bin/sh\n"
                                    "echo \"$$ $*\" >> \"$SWAYBG_RECORD\"\n"
                                    "[ \"$2\" = \"$SWAYBG_FAIL\" ] && exit 1\n"
                                    "trap 'exit 0' TERM\n"
                                    "while :; do sleep 0.1; done\n");
        QFile::setPermissions(QString::fromStdString(folder_.file("bin/swaybg")),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        path_ = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(folder_.file("bin")) + ":" + path_);
        qputenv("SWAYBG_RECORD", QByteArray::fromStdString(folder_.file("record")));
    }
    ~SwaybgStandIn()
    {
        qunsetenv("SWAYBG_FAIL");
        qputenv("PATH", path_);
        for (const auto &[process, arguments] : calls())
            ::kill(static_cast<pid_t>(process), SIGKILL);
    }

    // The swaybg started from now on for that output ends at once; none for an empty name.
    void failOn(const QString &output) const { qputenv("SWAYBG_FAIL", output.toUtf8()); }

    // The process number and arguments of every start so far. The stand-ins of one apply
    // note themselves in whatever order they get to run, so each apply's starts are put in
    // the order of their pictures ("output-<apply>-<screen>.png"), that is screen order.
    std::vector<std::pair<qint64, QStringList>> calls() const
    {
        std::vector<std::pair<qint64, QStringList>> result;
        for (const QString &line : QString::fromStdString(folder_.read("record")).split('\n', Qt::SkipEmptyParts)) {
            QStringList words = line.split(' ');
            const qint64 process = words.takeFirst().toLongLong();
            result.emplace_back(process, words);
        }
        const auto picture = [](const std::pair<qint64, QStringList> &call) {
            for (const QString &word : call.second)
                if (word.endsWith(QStringLiteral(".png")))
                    return word.section('/', -1);
            return QString();
        };
        const auto apply = [&](const std::pair<qint64, QStringList> &call) { return picture(call).section('-', 0, 1); };
        for (auto first = result.begin(); first != result.end();) {
            auto last = std::find_if(first, result.end(), [&](const auto &call) { return apply(call) != apply(*first); });
            std::stable_sort(first, last, [&](const auto &a, const auto &b) { return picture(a) < picture(b); });
            first = last;
        }
        return result;
    }

    // Waits until `count` starts have been noted.
    std::vector<std::pair<qint64, QStringList>> calls(std::size_t count) const
    {
        const QDeadlineTimer deadline(10000);
        while (calls().size() < count && !deadline.hasExpired())
            QThread::msleep(20);
        return calls();
    }

private:
    TempFolder folder_;
    QByteArray path_;
};

} // namespace tolvan
