#pragma once

#include "platform/ipc/update_message_frame.h"

#include <string>

namespace tolvan {

// Sends one "Tolvan update" frame to the main program listening on the socket and waits for
// its answer, at most waitMs after connecting. True when the receiver, a process of this
// user, took the frame and answered "done"; false when nobody listens there (yet), the
// listener belongs to another user, or no answer came in time.
bool sendUpdateMessage(const std::string &socketPath, const UpdateMessage &message, int waitMs);

} // namespace tolvan
