#pragma once

#include "core/settings_model.h"

#include <optional>
#include <string>

namespace tolvan {

// The ratio of the first monitor as the placement preview writes it: at most 15
// significant digits, trailing zeros dropped, a decimal comma ("1,25").
std::string monitorRatioText(int width, int height);

// The preview picture for the first monitor's shape and the placement, relative to
// the program folder ("graph/monitor2-3.bmp"); nothing for a shape without one.
std::optional<std::string> placementPreviewFile(int width, int height, Placement placement);

// The path of that preview picture in `programFolder` (ending in "/"), found without
// regard to letter case ("graph/MONITOR2-3.BMP"); the path as named when no file
// matches, so that its load fails naming it. Nothing for a shape without a preview.
std::optional<std::string> placementPreviewPath(const std::string &programFolder, int width, int height,
                                                Placement placement);

} // namespace tolvan
