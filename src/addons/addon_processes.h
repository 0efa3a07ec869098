#pragma once

#include "addons/pinned_process.h"

#include <string>
#include <vector>

namespace tolvan {

// The running processes of one add-on: processes of the current user (real and
// effective) whose executable lies inside `realFolder`, the add-on's real folder, or
// that the kernel started for the add-on's program `programName` as a script (its
// interpreter running, the process named after the script, the script's path among
// the first arguments and inside the folder). A program of the same name elsewhere,
// or another user's, never matches.
std::vector<PinnedProcess> findAddonProcesses(const std::string &realFolder, const std::string &programName);

} // namespace tolvan
