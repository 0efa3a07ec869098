#pragma once

#include "schedule/cpu_usage.h"
#include "schedule/load_graph.h"
#include "schedule/load_guard.h"

#include <string>

namespace tolvan {

// The load sampling of the one-second tick (the first half of Timer2Timer): reads
// the processor usage, scrolls the graph and updates the history and both labels.
class LoadSampler {
public:
    explicit LoadSampler(std::string statPath = "/proc/stat") : usage_(std::move(statPath)) {}

    void sample();

    const LoadGuard &guard() const { return guard_; }
    const LoadGraph &graph() const { return graph_; }
    const CpuUsage &usage() const { return usage_; }

private:
    CpuUsage usage_;
    LoadGuard guard_;
    LoadGraph graph_;
};

} // namespace tolvan
