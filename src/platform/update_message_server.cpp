/*
 * Listens on a Unix stream socket named after this process inside the private update-message
 * folder. It accepts connections only from processes of the same user and turns each one into an
 * UpdateMessageConnection parented to the server. Messages from those connections pass through one
 * queue. dispatch() emits updateMessage() for each message not sent by this process, then answers
 * its connection and schedules that connection's deletion. Nothing is accepted until listen()
 * succeeds; on failure the reason is kept in error_ and the descriptor is closed.
 */
#include "platform/update_message_server.h"

#include "platform/update_message_connection.h"
#include "platform/update_message_folder.h"

#include <QSocketNotifier>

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
    // Only a successful listen() leaves descriptor_ open, so only then is there a notifier to
    // delete and a socket file to remove.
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
    // A second call while already listening does nothing and reports success.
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
    // sun_path needs room for the terminating NUL, hence the >= test; the memcpy below copies
    // path.size() + 1 bytes.
    if (path.size() >= sizeof address.sun_path) {
        fail("socket path too long: " + path);
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    // A socket of this name is left over from an ended process that had our process id.
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) {
        // Anything that is not a socket is refused and left in place rather than removed.
        if (!S_ISSOCK(info.st_mode)) {
            fail(path + " exists and is not a socket");
            return false;
        }
        ::unlink(path.c_str());
    }

    // The socket is non-blocking so that acceptPending() can drain waiting connections until
    // accept reports EAGAIN.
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
    // The notifier is created only once listening works; it fires while connections wait, and
    // acceptPending() takes all of them in one call.
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UpdateMessageServer::acceptPending);
    return true;
}

void UpdateMessageServer::acceptPending()
{
    for (;;) {
        const int connection = ::accept4(descriptor_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: nothing more waiting; other errors: try again on the next wake-up
        }
        ucred peer{};
        socklen_t size = sizeof peer;
        // SO_PEERCRED gives the credentials of the connecting process. A failed query, an answer
        // of the wrong size or another uid closes the connection without reading from it.
        if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer
            || peer.uid != getuid()) {
            ::close(connection);
            continue;
        }
        // The connection is parented to the server. Its first callback queues each message it
        // delivers, and the second schedules the connection's own deletion.
        new UpdateMessageConnection(
            connection, [this](UpdateMessageConnection *from, UpdateMessage message) { enqueue(from, message); },
            [](UpdateMessageConnection *from) { from->deleteLater(); }, this);
    }
}

void UpdateMessageServer::enqueue(UpdateMessageConnection *connection, UpdateMessage message)
{
    queue_.push_back({connection, message});
    dispatch();
}

void UpdateMessageServer::dispatch()
{
    // A slot may run a nested event loop (a message box); requests that arrive meanwhile
    // wait in the queue and are handled by the outer call once the slot has returned.
    if (dispatching_)
        return;
    dispatching_ = true;
    while (!queue_.empty()) {
        // The entry is copied before popping so that it stays valid while a slot runs and new
        // entries are appended behind it.
        const Pending next = queue_.front();
        queue_.pop_front();
        // A message whose wParam is this process's own id is not emitted, but its connection is
        // still answered.
        if (next.message.wParam != ownId())
            emit updateMessage(next.message.wParam, next.message.lParam);
        if (next.connection) {
            next.connection->answer();
            next.connection->deleteLater();
        }
    }
    dispatching_ = false;
}

} // namespace tolvan
