#pragma once

#include "texts/message.h"

#include <optional>
#include <string>
#include <vector>

namespace tolvan {

// The outcome of one run of a system tool.
struct ToolRun {
    bool ok = false;    // started, finished in time, exit code 0
    std::string output; // standard output
    std::optional<Message> problem; // why, when not ok
};

// Runs `program` with `arguments` as a list (no shell) and waits at most
// `timeoutMs` for it; a tool that takes longer is killed.
ToolRun runTool(const std::string &program, const std::vector<std::string> &arguments, int timeoutMs);

} // namespace tolvan
