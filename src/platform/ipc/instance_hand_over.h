#pragma once

#include <cstdint>

namespace tolvan {

class InstanceLock;

// Gives the instance that holds the lock a request of the "Tolvan update" message: 1000 shows
// its window on the first page, 1001 changes the wallpaper, 1002 saves and ends it. Waits a few
// seconds for a holder that is still starting and has no socket yet, and returns once the holder
// has handled the request. False when no holder answered.
bool handOverToRunningInstance(const InstanceLock &lock, std::int64_t request);

// After a request to end: waits until the holder has released the lock (it has saved and is
// gone), at most waitMs. True when it is gone.
bool waitUntilInstanceEnded(InstanceLock &lock, int waitMs);

} // namespace tolvan
