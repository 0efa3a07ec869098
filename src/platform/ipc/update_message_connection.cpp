#include "platform/ipc/update_message_connection.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace tolvan {

UpdateMessageConnection::UpdateMessageConnection(int descriptor, FrameHandler onFrame, DropHandler onDrop,
                                                 QObject *parent)
    : QObject(parent)
    , descriptor_(descriptor)
    , onFrame_(std::move(onFrame))
    , onDrop_(std::move(onDrop))
    , notifier_(new QSocketNotifier(descriptor, QSocketNotifier::Read, this))
    , timeout_(new QTimer(this))
{
    connect(notifier_, &QSocketNotifier::activated, this, &UpdateMessageConnection::readAvailable);
    timeout_->setSingleShot(true);
    connect(timeout_, &QTimer::timeout, this, &UpdateMessageConnection::drop);
    timeout_->start(UpdateMessageReadTimeoutMs);
}

UpdateMessageConnection::~UpdateMessageConnection()
{
    close();
}

void UpdateMessageConnection::readAvailable()
{
    if (descriptor_ < 0 || !notifier_->isEnabled())
        return; // closed, or the frame is complete and handed on already
    char buffer[UpdateMessageMaxFrame];
    for (;;) {
        // Never read past the size limit: a frame that needs more is invalid anyway.
        const std::size_t room = UpdateMessageMaxFrame + 1 - received_.size();
        const ssize_t count = ::recv(descriptor_, buffer, std::min(room, sizeof buffer), 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (count <= 0) { // the sender went away before its frame was complete, or an error
            drop();
            return;
        }
        received_.append(buffer, static_cast<std::size_t>(count));
        switch (updateMessageFrameState(received_)) {
        case FrameState::Incomplete:
            continue;
        case FrameState::Invalid:
            drop();
            return;
        case FrameState::Complete: {
            const std::optional<UpdateMessage> message = parseUpdateMessageFrame(received_);
            if (!message) {
                drop();
                return;
            }
            notifier_->setEnabled(false);
            timeout_->stop();
            onFrame_(this, *message);
            return;
        }
        }
    }
}

void UpdateMessageConnection::answer(std::string_view line)
{
    acknowledge(line);
    close();
}

void UpdateMessageConnection::acknowledge(std::string_view line)
{
    if (descriptor_ >= 0) {
        // A few bytes always fit into the send buffer of a connection that has carried no more
        // than two such lines; a sender that has gone away meanwhile simply misses them.
        while (::send(descriptor_, line.data(), line.size(), MSG_NOSIGNAL) < 0 && errno == EINTR) {
        }
    }
}

void UpdateMessageConnection::drop()
{
    close();
    if (onDrop_)
        onDrop_(this);
}

void UpdateMessageConnection::close()
{
    timeout_->stop();
    if (descriptor_ >= 0) {
        notifier_->setEnabled(false);
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

} // namespace tolvan
