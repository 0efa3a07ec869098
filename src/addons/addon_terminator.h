#pragma once

#include "addons/pinned_process.h"

#include <QObject>

#include <vector>

namespace tolvan {

// Ends processes politely: SIGTERM at once, SIGKILL after a grace period to those that
// are still running. The window keeps working meanwhile.
class AddonTerminator : public QObject {
    Q_OBJECT
public:
    static constexpr int kGraceMs = 2000;

    using QObject::QObject;

    // Sends SIGTERM to each process; true when the last one received it.
    bool terminate(std::vector<PinnedProcess> processes);
};

} // namespace tolvan
