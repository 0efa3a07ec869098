#pragma once

#include "addons/pinned_process.h"

#include <string>
#include <vector>

namespace tolvan {

// The running processes of one add-on: processes of the current user (real and
// effective) whose executable lies inside `realFolder`, the add-on's real folder, or
// that run a script of that folder: one of their first three arguments resolves to a
// regular file inside the folder that starts with "#!" and names the program the
// process runs ("#!/bin/sh" for "/bin/sh", "#!/usr/bin/env sh" for "sh"). The name of
// a process counts for nothing: a program named like the add-on elsewhere, an editor
// that has one of the add-on's files open, or another user's process never matches.
std::vector<PinnedProcess> findAddonProcesses(const std::string &realFolder);

} // namespace tolvan
