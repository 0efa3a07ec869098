#pragma once

namespace tolvan {

class InstanceLock;

// Asks the instance that holds the lock to show its window on its first page and come to
// the front (the "Tolvan update" request 1000). Waits a few seconds for a holder that is
// still starting and has no socket yet. False when no holder answered.
bool handOverToRunningInstance(const InstanceLock &lock);

} // namespace tolvan
