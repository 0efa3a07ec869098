#pragma once

#include <QSize>

#include <vector>

namespace tolvan {

// The sizes in device pixels of the monitors the GUI application sees, the primary monitor first, then the
// others in the system's order. Empty without a GUI application or without screens.
std::vector<QSize> monitorSizes();

} // namespace tolvan
