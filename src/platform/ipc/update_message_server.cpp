#include "platform/ipc/update_message_server.h"

#include "platform/ipc/update_message_connection.h"
#include "protocol/update_message_folder.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvan {

UpdateMessageServer::UpdateMessageServer(std::string folderKey, QObject *parent)
    : QObject(parent)
    , folderKey_(std::move(folderKey))
{
}

UpdateMessageServer::~UpdateMessageServer()
{
    if (descriptor_ >= 0) {
        delete notifier_;
        ::close(descriptor_);
        ::unlink(path_.c_str());
    }
}

qint64 UpdateMessageServer::ownId()
{
    return static_cast<qint64>(getpid());
}

void UpdateMessageServer::fail(const std::string &reason)
{
    error_ = QString::fromStdString(reason);
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

bool UpdateMessageServer::listen()
{
    if (descriptor_ >= 0)
        return true;
    const std::string folder = updateMessageFolderPath();
    std::string reason;
    if (!prepareUpdateMessageFolder(folder, &reason)) {
        fail(reason);
        return false;
    }
    const std::string path = updateMessageSocketPath(folder, ownId(), folderKey_);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        fail("socket path too long: " + path);
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    // A socket of this name is left over from an ended process that had our process id.
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            fail(path + " exists and is not a socket");
            return false;
        }
        ::unlink(path.c_str());
    }

    descriptor_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor_ < 0) {
        fail(std::string("cannot create a socket: ") + std::strerror(errno));
        return false;
    }
    if (::bind(descriptor_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        fail("cannot bind " + path + ": " + std::strerror(errno));
        return false;
    }
    if (::listen(descriptor_, SOMAXCONN) != 0) {
        const int code = errno;
        ::unlink(path.c_str());
        fail("cannot listen on " + path + ": " + std::strerror(code));
        return false;
    }
    path_ = path;
    error_.clear();
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UpdateMessageServer::acceptPending);
    return true;
}

void UpdateMessageServer::acceptPending()
{
    // A bounded batch, so that the connections already open get read between batches.
    for (std::size_t batch = 0; batch < UpdateMessageMaxReading; ++batch) {
        if (waiting() >= UpdateMessageMaxQueued) {
            pauseAccepting(0); // resumed when a queued message has been handled
            return;
        }
        const int connection = ::accept4(descriptor_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            // Out of descriptors or memory: the waiting connection stays in the listen queue
            // and keeps the socket readable; try again a little later instead of spinning.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                pauseAccepting(100);
            return; // EAGAIN: nothing more waiting
        }
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer
            || peer.uid != getuid()) {
            ::close(connection);
            continue;
        }
        makeRoomForReading();
        reading_.push_back(new UpdateMessageConnection(
            connection, [this](UpdateMessageConnection *from, UpdateMessage message) { enqueue(from, message); },
            [this](UpdateMessageConnection *from) {
                forget(from);
                from->deleteLater();
            },
            this));
    }
}

void UpdateMessageServer::makeRoomForReading()
{
    while (reading_.size() >= UpdateMessageMaxReading) {
        UpdateMessageConnection *oldest = reading_.front();
        // Its frame may be there already: then it goes to the queue instead of away.
        oldest->readAvailable();
        if (!reading_.empty() && reading_.front() == oldest)
            oldest->drop();
    }
}

void UpdateMessageServer::forget(UpdateMessageConnection *connection)
{
    const auto found = std::find(reading_.begin(), reading_.end(), connection);
    if (found != reading_.end())
        reading_.erase(found);
}

void UpdateMessageServer::pauseAccepting(int milliseconds)
{
    if (acceptPaused_)
        return;
    acceptPaused_ = true;
    notifier_->setEnabled(false);
    if (milliseconds > 0)
        QTimer::singleShot(milliseconds, this, [this] {
            acceptPaused_ = false;
            resumeAccepting();
        });
}

void UpdateMessageServer::resumeAccepting()
{
    if (descriptor_ < 0 || waiting() >= UpdateMessageMaxQueued)
        return;
    acceptPaused_ = false;
    notifier_->setEnabled(true);
}

bool UpdateMessageServer::isBusy() const
{
    return dispatching_ || !queue_.empty() || (busy_ && busy_());
}

void UpdateMessageServer::enqueue(UpdateMessageConnection *connection, UpdateMessage message)
{
    forget(connection);
    // The sender learns at once whether its request waits for something else.
    if (message.lParam == UpdateMessageToldChangeRequest && message.wParam != ownId())
        connection->acknowledge(isBusy() ? UpdateMessageBusy : UpdateMessageAccepted);
    queue_.push_back({connection, message});
    // Handled from the event loop, never inside the accepting or reading that completed it.
    if (!dispatchScheduled_) {
        dispatchScheduled_ = true;
        QMetaObject::invokeMethod(this, &UpdateMessageServer::dispatch, Qt::QueuedConnection);
    }
}

UpdateMessageReply UpdateMessageServer::answerLater()
{
    if (!handling_.connection || answerTaken_)
        return {};
    answerTaken_ = true;
    ++held_;
    return UpdateMessageReply(handling_.connection, handling_.message.lParam == UpdateMessageToldChangeRequest,
                              [server = QPointer<UpdateMessageServer>(this)] {
                                  if (!server)
                                      return;
                                  --server->held_;
                                  server->resumeAccepting();
                              });
}

void UpdateMessageServer::dispatch()
{
    dispatchScheduled_ = false;
    // A slot may run a nested event loop (a message box); requests that arrive meanwhile
    // wait in the queue and are handled by the outer call once the slot has returned.
    if (dispatching_)
        return;
    dispatching_ = true;
    while (!queue_.empty()) {
        const Pending next = queue_.front();
        queue_.pop_front();
        handling_ = next;
        answerTaken_ = false;
        if (next.message.wParam != ownId())
            emit updateMessage(next.message.wParam, next.message.lParam);
        handling_ = {};
        if (next.connection && !answerTaken_) {
            next.connection->answer();
            next.connection->deleteLater();
        }
        resumeAccepting();
    }
    dispatching_ = false;
}

} // namespace tolvan
