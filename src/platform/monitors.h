#pragma once

#include <QSize>
#include <QString>

#include <vector>

namespace tolvan {

// A monitor as the GUI application sees it: the system's name for it (on Wayland the
// compositor's output name) and its size in device pixels.
struct MonitorOutput {
    QString name;
    QSize size;

    bool operator==(const MonitorOutput &other) const = default;
};

// The monitors of the GUI application in the order the wallpaper is composed for them: the
// primary monitor first, then the others in the system's order. Empty without a GUI application
// or without screens. Reads the application's screens, so only on the application's thread.
std::vector<MonitorOutput> monitorOutputs();

// The sizes of monitorOutputs(), in the same order.
std::vector<QSize> monitorSizes();

} // namespace tolvan
