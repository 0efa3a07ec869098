#pragma once

#include "core/table.h"
#include "platform/monitors.h"
#include "wallpaper/composition.h"

#include <string>
#include <vector>

namespace tolvan {

// What one composition reads, gathered on the window's thread, so that the change's worker
// reads only these copies.
struct ChangeComposition {
    CompositionInput input;
    // Copies of the tables, made only when the composition can ask for a second picture.
    Table collections{0};
    Table images{0};
    std::string root;
    // The monitors it is composed for, as the application's thread saw them.
    std::vector<MonitorOutput> monitors;

    // Loads the second monitor's picture from the copies. One that is missing or cannot be
    // read is skipped like one that does not fit.
    PictureLoader secondLoader() const;
};

} // namespace tolvan
