#pragma once

#include <cstdint>
#include <functional>

namespace tolvan {

class InstanceLock;

// Gives the instance that holds the lock a request of the "Tolvan update" message: 1000 shows
// its window on the first page, 1001 changes the wallpaper, 1002 saves and ends it. Waits a few
// seconds for a holder that is still starting and has no socket yet, and returns once the holder
// has handled the request. False when no holder answered.
bool handOverToRunningInstance(const InstanceLock &lock, std::int64_t request);

// How a change handed to the running instance ended.
enum class ChangeHandOver {
    Done,        // the wallpaper changed
    Failed,      // the holder tried, and the change could not be made
    HolderEnded, // the holder ended before the change was done
    Untold,      // the holder runs, but closed the connection without telling the outcome
    NoAnswer,    // no holder answered
};

// Asks the instance that holds the lock for the next wallpaper, and waits until that change has
// ended, however long it takes while the holder runs. The holder acknowledges the request at
// once; `busy` is called when it says that the change waits for something under way. A holder
// that does not know this request (an older version) is asked the way it knows, which waits a
// minute at most.
ChangeHandOver changeInRunningInstance(const InstanceLock &lock, const std::function<void()> &busy);

// After a request to end: waits until the holder has released the lock (it has saved and is
// gone), at most waitMs. True when it is gone.
bool waitUntilInstanceEnded(InstanceLock &lock, int waitMs);

} // namespace tolvan
