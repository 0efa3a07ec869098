#pragma once

#include "protocol/update_message_frame.h"

#include <functional>
#include <string>

namespace tolvan {

// How one exchange with a receiver ended.
enum class UpdateMessageDelivery {
    Handled,       // the receiver, a process of this user, took the frame and answered "done"
    NobodyListens, // the socket is left over: nothing listens on it any more
    NotHandled,    // no socket, another user's listener, a broken connection or no answer in time
};

// Sends one "Tolvan update" frame to the main program listening on the socket and waits for
// its answer, at most waitMs after connecting; the connect and the send are bounded by waitMs too.
UpdateMessageDelivery deliverUpdateMessage(const std::string &socketPath, const UpdateMessage &message, int waitMs);

// True when deliverUpdateMessage() ends Handled: false when nobody listens there (yet), the
// listener belongs to another user, or no answer came in time.
bool sendUpdateMessage(const std::string &socketPath, const UpdateMessage &message, int waitMs);

// How the exchange of a request that is told its outcome ended (UpdateMessageToldChangeRequest).
enum class UpdateMessageOutcome {
    Done,          // the receiver did what was asked
    Failed,        // the receiver tried, and it could not be done
    Ended,         // acknowledged, but the connection or the receiver ended before the outcome came
    NotUnderstood, // the receiver answered "done" without an acknowledgement: it ignored the request
    NobodyListens, // the socket is left over: nothing listens on it any more
    NotHandled,    // no socket, another user's listener, a broken connection or no acknowledgement in time
};

// What the sender of such a request waits for, and how.
struct UpdateMessageOutcomeWait {
    int acknowledgementMs = 60000;        // the connect, the send and the acknowledgement, each
    std::function<void()> busy;           // told when the receiver says the request waits its turn
    std::function<bool()> receiverRuns;   // asked every checkMs while the outcome is awaited
    int checkMs = 1000;
};

// Sends a request that is told its outcome and waits for the outcome as long as it takes while
// wait.receiverRuns() holds (and the connection stays open); only the acknowledgement has a
// time limit.
UpdateMessageOutcome deliverToldUpdateMessage(const std::string &socketPath, const UpdateMessage &message,
                                              const UpdateMessageOutcomeWait &wait);

// Sends the message to every main program of this user that listens in the private runtime
// folder for the program folder (its socket "<pid>-<key>.sock") and to main programs that name
// no folder ("<pid>.sock"), one after the other in order of the socket names, and waits for
// each one's answer (at most waitMs for each). Sockets that nobody listens on any more are
// removed. Does nothing when the runtime folder is missing or not private to this user.
void sendUpdateMessageToAll(const std::string &programFolder, const UpdateMessage &message, int waitMs);

} // namespace tolvan
