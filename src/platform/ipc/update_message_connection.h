#pragma once

#include "protocol/update_message_frame.h"

#include <QObject>

#include <functional>
#include <string>
#include <string_view>

class QSocketNotifier;
class QTimer;

namespace tolvan {

// How long a connected sender may take to deliver its whole frame.
inline constexpr int UpdateMessageReadTimeoutMs = 2000;

// One accepted connection of the message socket: collects one frame without blocking the
// event loop, hands it on once complete, and drops the connection when the frame is
// malformed, too long or late. The answer is written by answer(), after the handling.
class UpdateMessageConnection : public QObject {
    Q_OBJECT
public:
    using FrameHandler = std::function<void(UpdateMessageConnection *, UpdateMessage)>;
    using DropHandler = std::function<void(UpdateMessageConnection *)>;

    // Takes ownership of the connected, non-blocking descriptor.
    UpdateMessageConnection(int descriptor, FrameHandler onFrame, DropHandler onDrop, QObject *parent);
    ~UpdateMessageConnection() override;
    UpdateMessageConnection(const UpdateMessageConnection &) = delete;
    UpdateMessageConnection &operator=(const UpdateMessageConnection &) = delete;

    // Tells the sender that its message has been handled (or, for a request that is told its
    // outcome, how it ended), then closes the connection.
    void answer(std::string_view line = UpdateMessageAnswer);
    // Writes a line that does not end the exchange: the acknowledgement of a request that is
    // told its outcome later.
    void acknowledge(std::string_view line);
    // Reads what the sender has sent so far; hands the frame on once it is complete.
    void readAvailable();
    // Closes the connection without an answer and tells the owner.
    void drop();

private:
    void close();

    int descriptor_;
    FrameHandler onFrame_;
    DropHandler onDrop_;
    std::string received_;
    QSocketNotifier *notifier_;
    QTimer *timeout_;
};

} // namespace tolvan
