/*
 * Answers a received update message at most once, through a State shared by every copy of the
 * reply. finish() writes the answer and schedules the connection's deletion. If the last copy goes
 * without finish(), the connection is dropped unanswered. In both cases the released callback runs
 * at most once.
 */
#include "platform/ipc/update_message_reply.h"

#include "platform/ipc/update_message_connection.h"
#include "protocol/update_message_frame.h"

#include <QPointer>

#include <utility>

namespace tolvan {

struct UpdateMessageReply::State {
    // QPointer turns null when the connection is deleted first, so neither finish() nor the
    // destructor touches it then.
    QPointer<UpdateMessageConnection> connection;
    bool toldOutcome = false;
    std::function<void()> released;
    bool finished = false;

    State(UpdateMessageConnection *from, bool told, std::function<void()> onReleased)
        : connection(from), toldOutcome(told), released(std::move(onReleased))
    {
    }
    State(const State &) = delete;
    State &operator=(const State &) = delete;

    ~State()
    {
        if (!finished && connection)
            connection->drop(); // closes it without an answer, and its owner deletes it
        release();
    }

    void release()
    {
        if (released)
            std::exchange(released, {})();
    }
};

UpdateMessageReply::UpdateMessageReply(UpdateMessageConnection *connection, bool toldOutcome,
                                       std::function<void()> released)
    : state_(std::make_shared<State>(connection, toldOutcome, std::move(released)))
{
}

void UpdateMessageReply::finish(bool succeeded) const
{
    if (!state_ || state_->finished)
        return;
    state_->finished = true;
    if (UpdateMessageConnection *connection = state_->connection) {
        // Only a request that is told its outcome hears of a failure; any other request gets the
        // plain answer.
        connection->answer(state_->toldOutcome && !succeeded ? UpdateMessageFailed : UpdateMessageAnswer);
        connection->deleteLater();
    }
    state_->release();
}

} // namespace tolvan
