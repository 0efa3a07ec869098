/*
 * Sends SIGTERM to a batch of pinned processes, then, after kGraceMs, probes each with signal 0
 * and sends SIGKILL to those still running.
 */
#include "addons/addon_terminator.h"

#include <QTimer>

#include <csignal>
#include <memory>

namespace tolvan {

bool AddonTerminator::terminate(std::vector<PinnedProcess> processes)
{
    bool ended = false;
    for (const auto &process : processes)
        ended = process.signal(SIGTERM);
    if (processes.empty())
        return false;
    // The shared vector keeps the pidfds open until the timer's callback has run.
    auto remaining = std::make_shared<std::vector<PinnedProcess>>(std::move(processes));
    QTimer::singleShot(kGraceMs, this, [remaining] {
        for (const auto &process : *remaining)
            if (process.signal(0))
                process.signal(SIGKILL);
    });
    return ended;
}

} // namespace tolvan
