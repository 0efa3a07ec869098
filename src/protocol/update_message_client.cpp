/*
 * Sends "Tolvan update" frames to running main programs over Unix stream sockets and reads their
 * one-line answers. Each exchange opens one socket, bounds the connect and the send with a send
 * time-out, checks that the listener runs as this user before any byte goes out, sends the whole
 * frame and then waits with poll against a deadline. deliverUpdateMessage expects a single "done";
 * deliverToldUpdateMessage expects an acknowledgement and later an outcome line, both read through
 * nextLine, which keeps surplus bytes between calls. sendUpdateMessageToAll walks the runtime
 * folder's sockets and unlinks those nobody listens on.
 */
#include "protocol/update_message_client.h"

#include "protocol/update_message_folder.h"

#include <chrono>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tolvan {

namespace {

// Closes the descriptor when the exchange ends, whichever way.
struct SocketHandle {
    // The socket is made when the handle is built, so a failed socket call shows here as -1;
    // callers return before using it, and the destructor then closes nothing.
    int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    SocketHandle() = default;
    SocketHandle(const SocketHandle &) = delete;
    SocketHandle &operator=(const SocketHandle &) = delete;
    ~SocketHandle()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
};

// Connects the socket; ECONNREFUSED in errno when nothing listens on the path any more.
bool connectTo(int descriptor, const std::string &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating zero, so a path of exactly its size is refused;
    // ENAMETOOLONG keeps errno away from ECONNREFUSED, so callers report NotHandled rather than a
    // left-over socket.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int connected = -1;
    do {
        connected = ::connect(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    } while (connected != 0 && errno == EINTR);
    return connected == 0;
}

// SO_PEERCRED gives the credentials of the listening process; comparing its uid with ours keeps a
// frame from reaching another user's listener, and the size check refuses a short answer.
bool peerIsThisUser(int descriptor)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer
           && peer.uid == ::getuid();
}

bool sendWhole(int descriptor, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a receiver that has closed into an error return instead of SIGPIPE; a
        // send time-out from SO_SNDTIMEO also fails here, and a zero return counts as failure so
        // the loop cannot spin.
        const ssize_t sent = ::send(descriptor, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

bool receiveAnswer(int descriptor, int waitMs)
{
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so interrupted polls and partial reads share one waitMs budget.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    std::string answer;
    while (answer.size() < UpdateMessageAnswer.size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd wait{descriptor, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[UpdateMessageAnswer.size()];
        // Reading at most the bytes still missing leaves anything after the answer unread and
        // keeps the buffer from overflowing: with "done\n" at five bytes, after "do" at most three
        // more are read.
        const ssize_t count = ::recv(descriptor, buffer, sizeof buffer - answer.size(), 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        answer.append(buffer, static_cast<std::size_t>(count));
    }
    // Any other five bytes fail, such as "busy\n" or "accep", the start of "accepted\n".
    return answer == UpdateMessageAnswer;
}

// How long an answer line may be: the longest one this protocol knows, and a little more.
constexpr std::size_t MaxAnswerLine = 16;

enum class LineWait {
    Line,     // a whole line came
    TimedOut, // none within the time; the connection is still open
    Ended,    // the connection ended, failed or carried something no answer looks like
};

// Waits at most waitMs for the next line the receiver writes. Bytes read past it stay in
// `received` for the next call.
LineWait nextLine(int descriptor, std::string &received, std::string &line, int waitMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const std::size_t end = received.find('\n');
        if (end != std::string::npos) {
            line = received.substr(0, end + 1);
            received.erase(0, end + 1);
            return LineWait::Line;
        }
        // Sixteen bytes without a line feed cannot be any known answer, so the connection is given
        // up rather than buffered without bound.
        if (received.size() >= MaxAnswerLine)
            return LineWait::Ended;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return LineWait::TimedOut;
        pollfd wait{descriptor, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        // Zero from poll means the time ran out with the connection still open, which the caller
        // treats apart from an end.
        if (ready == 0)
            return LineWait::TimedOut;
        if (ready < 0)
            return LineWait::Ended;
        char buffer[MaxAnswerLine];
        const ssize_t count = ::recv(descriptor, buffer, sizeof buffer, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return LineWait::Ended;
        received.append(buffer, static_cast<std::size_t>(count));
    }
}

} // namespace

UpdateMessageOutcome deliverToldUpdateMessage(const std::string &socketPath, const UpdateMessage &message,
                                              const UpdateMessageOutcomeWait &wait)
{
    SocketHandle socket;
    if (socket.descriptor < 0)
        return UpdateMessageOutcome::NotHandled;
    // Example: 60000 ms becomes 60 s and 0 µs; 1500 ms becomes 1 s and 500000 µs.
    const timeval limit{wait.acknowledgementMs / 1000, (wait.acknowledgementMs % 1000) * 1000};
    ::setsockopt(socket.descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // errno is read right after connectTo, before any other call can change it.
    if (!connectTo(socket.descriptor, socketPath))
        return errno == ECONNREFUSED ? UpdateMessageOutcome::NobodyListens : UpdateMessageOutcome::NotHandled;
    if (!peerIsThisUser(socket.descriptor) || !sendWhole(socket.descriptor, formatUpdateMessageFrame(message)))
        return UpdateMessageOutcome::NotHandled;

    std::string received;
    std::string line;
    if (nextLine(socket.descriptor, received, line, wait.acknowledgementMs) != LineWait::Line)
        return UpdateMessageOutcome::NotHandled;
    // A "done" where the acknowledgement belongs comes from a receiver that treats 1003 as an
    // unknown request.
    if (line == UpdateMessageAnswer)
        return UpdateMessageOutcome::NotUnderstood;
    // "busy" runs the busy callback, when one is set, and then leads to the same outcome wait as
    // "accepted".
    if (line == UpdateMessageBusy) {
        if (wait.busy)
            wait.busy();
    } else if (line != UpdateMessageAccepted) {
        return UpdateMessageOutcome::NotHandled;
    }

    // However long the request takes: the receiver runs, and has not closed the connection.
    for (;;) {
        // Each wait lasts checkMs and first uses any bytes already left in `received`; on a
        // time-out receiverRuns decides whether to keep waiting, and without that callback the
        // loop waits as long as the connection stays open.
        switch (nextLine(socket.descriptor, received, line, wait.checkMs)) {
        case LineWait::Line:
            if (line == UpdateMessageAnswer)
                return UpdateMessageOutcome::Done;
            // Any line other than "done" or "failed" ends the exchange as Ended.
            return line == UpdateMessageFailed ? UpdateMessageOutcome::Failed : UpdateMessageOutcome::Ended;
        case LineWait::Ended:
            return UpdateMessageOutcome::Ended;
        case LineWait::TimedOut:
            if (wait.receiverRuns && !wait.receiverRuns())
                return UpdateMessageOutcome::Ended;
            break;
        }
    }
}

UpdateMessageDelivery deliverUpdateMessage(const std::string &socketPath, const UpdateMessage &message, int waitMs)
{
    SocketHandle socket;
    if (socket.descriptor < 0)
        return UpdateMessageDelivery::NotHandled;
    // Bounds a connect that waits for room in a busy receiver's queue, and the send.
    const timeval limit{waitMs / 1000, (waitMs % 1000) * 1000};
    ::setsockopt(socket.descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (!connectTo(socket.descriptor, socketPath))
        return errno == ECONNREFUSED ? UpdateMessageDelivery::NobodyListens : UpdateMessageDelivery::NotHandled;
    // Short-circuit order: nothing is sent to another user's listener, no answer is awaited after
    // a failed send, and the answer wait starts its own waitMs once the frame is out.
    return peerIsThisUser(socket.descriptor) && sendWhole(socket.descriptor, formatUpdateMessageFrame(message))
                   && receiveAnswer(socket.descriptor, waitMs)
               ? UpdateMessageDelivery::Handled
               : UpdateMessageDelivery::NotHandled;
}

bool sendUpdateMessage(const std::string &socketPath, const UpdateMessage &message, int waitMs)
{
    return deliverUpdateMessage(socketPath, message, waitMs) == UpdateMessageDelivery::Handled;
}

void sendUpdateMessageToAll(const std::string &programFolder, const UpdateMessage &message, int waitMs)
{
    const std::string folder = updateMessageFolderPath();
    std::string reason;
    // A folder that fails the check is skipped silently; the reason goes unused.
    if (!isPrivateUpdateMessageFolder(folder, &reason))
        return;
    // When programFolderKey gives an empty key (the folder does not exist), only keyless
    // "<pid>.sock" sockets match, since updateMessageSockets never pairs an empty key with a keyed
    // name.
    for (const std::string &path : updateMessageSockets(folder, programFolderKey(programFolder), true)) {
        // Only NobodyListens, from ECONNREFUSED, unlinks: a time-out or a foreign listener leaves
        // the socket in place.
        if (deliverUpdateMessage(path, message, waitMs) == UpdateMessageDelivery::NobodyListens)
            ::unlink(path.c_str()); // its program has ended without removing it
    }
}

} // namespace tolvan
