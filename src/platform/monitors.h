#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace tolvan {

// A monitor as the GUI application sees it: the system's name for it (on Wayland the
// compositor's output name), its size in device pixels and where its top-left corner really
// stands on the screen, also in device pixels (may be negative).
struct MonitorOutput {
    QString name;
    QSize size;
    QPoint position;

    bool operator==(const MonitorOutput &other) const = default;
};

// The monitors of the GUI application in the order the wallpaper is composed for them: the
// primary monitor first, then the others in the system's order. Empty without a GUI application
// or without screens. Reads the application's screens, so only on the application's thread.
std::vector<MonitorOutput> monitorOutputs();

// Where each monitor's part lies in the composed wallpaper: side by side in the given order,
// top edges aligned, each at its own size.
std::vector<QRect> canvasParts(const std::vector<MonitorOutput> &monitors);

// The sizes of monitorOutputs(), in the same order.
std::vector<QSize> monitorSizes();

} // namespace tolvan
