/*
 * Refreshes the usage before reading it, then feeds the one average to both the graph and the
 * history.
 */
#include "schedule/load_sampler.h"

namespace tolvan {

void LoadSampler::sample()
{
    usage_.refresh();
    const long double latest = usage_.averagePercent();
    graph_.addSample(latest);
    guard_.sample(latest);
}

} // namespace tolvan
