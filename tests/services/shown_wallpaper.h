#pragma once

// What an X server's screen shows, compared with each monitor's part of the wallpaper file.

#include "platform/monitors.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The screen as the user sees it, every window included: `import -window root`.
inline QImage screenShot(const std::string &display)
{
    QProcess import;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    import.setProcessEnvironment(environment);
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(30000) || import.exitCode() != 0)
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB888);
}

// How many pixels of the monitors' areas on the screen differ from the monitors' parts of the
// wallpaper (parts side by side, primary first, as the program composes them); -1 when the
// screen or the wallpaper is missing or too small. Pixels in the `covered` areas of the screen
// (a desktop's own panel) are not compared.
inline long long differingPixels(const QImage &screen, const QImage &wallpaper,
                                 const std::vector<tolvan::MonitorOutput> &monitors,
                                 const std::vector<QRect> &covered = {})
{
    if (screen.isNull() || wallpaper.isNull())
        return -1;
    const QImage canvas = wallpaper.convertToFormat(QImage::Format_RGB888);
    const std::vector<QRect> parts = tolvan::canvasParts(monitors);
    long long differing = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const QRect area(monitors[i].position, monitors[i].size);
        if (!screen.rect().contains(area) || !canvas.rect().contains(parts[i]))
            return -1;
        for (int y = 0; y < area.height(); ++y) {
            const uchar *shown = screen.constScanLine(area.y() + y) + 3 * area.x();
            const uchar *meant = canvas.constScanLine(parts[i].y() + y) + 3 * parts[i].x();
            for (int x = 0; x < area.width(); ++x) {
                const QPoint onScreen(area.x() + x, area.y() + y);
                if (std::any_of(covered.begin(), covered.end(), [&](const QRect &r) { return r.contains(onScreen); }))
                    continue;
                differing += shown[3 * x] != meant[3 * x] || shown[3 * x + 1] != meant[3 * x + 1]
                    || shown[3 * x + 2] != meant[3 * x + 2];
            }
        }
    }
    return differing;
}

// Waits until the screen has stopped changing (two screenshots in a row alike) while showing
// each monitor its part of the wallpaper file, or the deadline passes. The desktop loads a
// picture in the background: one screenshot after a fixed sleep may catch it halfway. Returns the
// differing pixels of the last screenshot (0: shown exactly).
inline long long waitUntilShown(const std::function<QImage()> &screenShotNow, const QString &wallpaperFile,
                                const std::vector<tolvan::MonitorOutput> &monitors,
                                const std::vector<QRect> &covered = {}, int deadlineMs = 30000)
{
    const QDeadlineTimer deadline(deadlineMs);
    QImage previous;
    long long differing = -1;
    do {
        const QImage shown = screenShotNow();
        differing = differingPixels(shown, QImage(wallpaperFile, "BMP"), monitors, covered);
        if (differing == 0 && shown == previous)
            return 0;
        previous = shown;
        QThread::msleep(300);
    } while (!deadline.hasExpired());
    // Kept for a look where the test's output says.
    const QString kept = wallpaperFile + QStringLiteral(".shown.png");
    if (previous.save(kept, "PNG"))
        std::fprintf(stderr, "the screen as last seen: %s\n", qPrintable(kept));
    return differing;
}

// The same on an X server's screen.
inline long long waitUntilShown(const std::string &display, const QString &wallpaperFile,
                                const std::vector<tolvan::MonitorOutput> &monitors, int deadlineMs = 30000)
{
    return waitUntilShown([&] { return screenShot(display); }, wallpaperFile, monitors, {}, deadlineMs);
}
