#pragma once

#include <functional>
#include <memory>

namespace tolvan {

class UpdateMessageConnection;

// The answer to a request that is given after its handling has returned: the sender of a
// change waits until the change it asked for has ended, also when that change must first wait
// for one under way. Copies share the one answer; the first finish() gives it. When the last
// copy goes unfinished, the connection is closed without an answer, so that the sender learns
// that none will come. An empty reply (for a request that came from no sender) does nothing.
class UpdateMessageReply {
public:
    UpdateMessageReply() = default;

    // Answers the sender: "done", or for a request that is told its outcome, "done" or "failed".
    void finish(bool succeeded) const;
    bool isEmpty() const { return !state_; }

private:
    friend class UpdateMessageServer;
    struct State;
    // `toldOutcome`: the sender understands "failed". `released` is called once the answer has
    // been given or the connection closed.
    UpdateMessageReply(UpdateMessageConnection *connection, bool toldOutcome, std::function<void()> released);

    std::shared_ptr<State> state_;
};

} // namespace tolvan
