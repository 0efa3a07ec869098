#include "platform/desktop_backend_factory.h"
#include "platform/swaybg_backend.h"
#include "platform/wallpaper_values.h"
#include "unit/temp_folder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>

#include <sys/types.h>

namespace tolvan {
namespace {

// A canvas whose every pixel tells its own place.
QImage numberedCanvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            canvas.setPixel(x, y, qRgb(x * 20, y * 40, 7));
    }
    return canvas;
}

TEST(SwaybgBackendTest, CommandNamesTheOutputAndItsPicture)
{
    EXPECT_EQ(SwaybgBackend::command(QStringLiteral("HEADLESS-2"), QStringLiteral("/p/wallpaper/output-3-2.png")),
              (ToolCommand{QStringLiteral("swaybg"),
                           {QStringLiteral("-o"), QStringLiteral("HEADLESS-2"), QStringLiteral("-i"),
                            QStringLiteral("/p/wallpaper/output-3-2.png"), QStringLiteral("-m"),
                            QStringLiteral("stretch")}}));
}

TEST(SwaybgBackendTest, EachOutputShowsItsPartOfTheCanvasRepeatedWhereTheCanvasEnds)
{
    const QImage canvas = numberedCanvas(6, 2);
    const struct {
        int offsetX;
        int width;
        int height;
    } cases[] = {{0, 4, 2}, {4, 2, 2}, {4, 5, 3}, {6, 3, 2}, {0, 6, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offsetX);
        SCOPED_TRACE(c.width);
        const QImage part = SwaybgBackend::outputPart(canvas, c.offsetX, QSize(c.width, c.height));
        ASSERT_EQ(part.size(), QSize(c.width, c.height));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(part.pixel(x, y), canvas.pixel((c.offsetX + x) % 6, y % 2)) << x << "," << y;
        }
    }
}

TEST(SwaybgBackendTest, MissingSwaybgIsToldOnceAndNothingIsWritten)
{
    TempFolder folder;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(folder.path()));
    std::vector<QString> notices;
    const auto backend = makeDesktopBackend(DesktopFamily::Wlroots, folder.file("wallpaper/"), 5000,
                                            [&](const QString &text) { notices.push_back(text); });
    const QImage canvas = numberedCanvas(4, 2);
    const std::string bitmap = folder.file("Tolvan.bmp");
    ASSERT_TRUE(canvas.save(QString::fromStdString(bitmap), "BMP"));
    const WallpaperValues values = computeWallpaperValues(bitmap, 0, 0, 0);
    EXPECT_FALSE(backend->apply(bitmap, values));
    EXPECT_FALSE(backend->apply(bitmap, values, canvas.constBits(), 4, 2));
    qputenv("PATH", path);

    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], SwaybgBackend::missingProgramText());
    EXPECT_TRUE(notices[0].contains(QStringLiteral("sudo apt install swaybg")));
    EXPECT_FALSE(QDir(QString::fromStdString(folder.file("wallpaper"))).exists());
}

// Whether a process is gone (or only waits to be reaped).
bool ended(qint64 process)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

bool endsSoon(qint64 process)
{
    const QDeadlineTimer deadline(10000);
    while (!ended(process) && !deadline.hasExpired())
        QThread::msleep(20);
    return ended(process);
}

// A program named swaybg that notes its process number and arguments and then stays, as
// swaybg does, until it is told to end.
class SwaybgStandIn {
public:
    SwaybgStandIn()
    {
        QDir().mkpath(QString::fromStdString(folder_.file("bin")));
        folder_.write("bin/swaybg", "#!/bin/sh\n"
                                    "echo \"$$ $*\" >> \"$SWAYBG_RECORD\"\n"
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
        qputenv("PATH", path_);
        for (const auto &[process, arguments] : calls())
            ::kill(static_cast<pid_t>(process), SIGKILL);
    }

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

TEST(SwaybgBackendTest, OneSwaybgPerOutputInScreenOrderAndThePreviousOnesEnd)
{
    TempFolder folder;
    SwaybgStandIn swaybg;
    const std::vector<WaylandOutput> outputs = {{QStringLiteral("HEADLESS-2"), QSize(4, 2)},
                                                {QStringLiteral("HEADLESS-1"), QSize(2, 2)}};
    SwaybgBackend backend(folder.file("wallpaper/"), [&] { return outputs; }, {}, 0);
    const QImage canvas = numberedCanvas(6, 2);
    const std::string bitmap = folder.file("Tolvan.bmp");
    ASSERT_TRUE(canvas.save(QString::fromStdString(bitmap), "BMP"));

    ASSERT_TRUE(backend.apply(bitmap, computeWallpaperValues(bitmap, 0, 0, 0)));
    const auto first = swaybg.calls(2);
    ASSERT_EQ(first.size(), 2u);
    const QString wallpaper = QString::fromStdString(folder.file("wallpaper/"));
    EXPECT_EQ(first[0].second, SwaybgBackend::command("HEADLESS-2", wallpaper + "output-1-1.png").arguments);
    EXPECT_EQ(first[1].second, SwaybgBackend::command("HEADLESS-1", wallpaper + "output-1-2.png").arguments);
    EXPECT_EQ(QImage(wallpaper + "output-1-1.png").convertToFormat(QImage::Format_RGB888), canvas.copy(0, 0, 4, 2));
    EXPECT_EQ(QImage(wallpaper + "output-1-2.png").convertToFormat(QImage::Format_RGB888), canvas.copy(4, 0, 2, 2));

    ASSERT_TRUE(backend.apply(bitmap, computeWallpaperValues(bitmap, 0, 0, 0), canvas.constBits(), 6, 2));
    const auto second = swaybg.calls(4);
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[2].second, SwaybgBackend::command("HEADLESS-2", wallpaper + "output-2-1.png").arguments);
    for (const auto &[process, arguments] : first)
        EXPECT_TRUE(endsSoon(process)) << process;
    EXPECT_FALSE(ended(second[2].first));
    EXPECT_FALSE(ended(second[3].first));
    EXPECT_EQ(QDir(wallpaper).entryList(QDir::Files, QDir::Name), (QStringList{"output-2-1.png", "output-2-2.png"}));

    // The next run of the program ends what the last one left showing.
    SwaybgBackend nextRun(folder.file("wallpaper/"), [&] { return outputs; }, {}, 0);
    ASSERT_TRUE(nextRun.apply(bitmap, computeWallpaperValues(bitmap, 0, 0, 0)));
    const auto third = swaybg.calls(6);
    ASSERT_EQ(third.size(), 6u);
    EXPECT_TRUE(endsSoon(second[2].first));
    EXPECT_TRUE(endsSoon(second[3].first));
    EXPECT_FALSE(ended(third[4].first));
    EXPECT_EQ(QDir(wallpaper).entryList(QDir::Files, QDir::Name), (QStringList{"output-1-1.png", "output-1-2.png"}));
}

} // namespace
} // namespace tolvan
