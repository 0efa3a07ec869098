#pragma once

#include "platform/ipc/update_message_reply.h"
#include "protocol/update_message_frame.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <string>

class QSocketNotifier;

namespace tolvan {

class UpdateMessageConnection;

// How many connections may be reading their frame at a time. A new one beyond it closes the
// one that has been waiting longest, after reading what it has sent: a sender that sends its
// frame at once is never turned away, however many silent peers hold connections open.
inline constexpr std::size_t UpdateMessageMaxReading = 32;
// How many complete messages may wait for their turn (each holds its connection). Beyond it
// no connection is accepted until the queue has room; senders wait in the listen queue. Answers
// held by replies (senders waiting for a change) count as queued.
inline constexpr std::size_t UpdateMessageMaxQueued = 256;

// The main program's end of the "Tolvan update" message: a Unix-domain socket
// "<pid>-<folderKey>.sock" in the private runtime folder (see docs/message-protocol.md). Senders of
// another user are refused. Each valid request is handed to updateMessage() and answered
// "done" only after every connected slot has returned, so that the sender waits for the
// whole handling; a slot may take the answer with answerLater() and give it when what it
// started has ended. Requests are handled one at a time, in order of arrival, also when a
// slot runs a nested event loop. Messages that carry this process's own id are answered
// without being handed on. A request that is told its outcome (UpdateMessageToldChangeRequest)
// is acknowledged as soon as it has arrived: "busy" when it has to wait for another request,
// or for what the busy check reports under way, "accepted" otherwise.
class UpdateMessageServer : public QObject {
    Q_OBJECT
public:
    // folderKey names the program folder (programFolderKey()); without one the socket is
    // "<pid>.sock", which every importer reaches.
    explicit UpdateMessageServer(std::string folderKey = {}, QObject *parent = nullptr);
    // Stops listening and removes the socket file.
    ~UpdateMessageServer() override;
    UpdateMessageServer(const UpdateMessageServer &) = delete;
    UpdateMessageServer &operator=(const UpdateMessageServer &) = delete;

    // Creates the socket. False, with errorString() telling why, when the runtime folder is
    // not private to this user or the socket cannot be made.
    bool listen();
    QString errorString() const { return error_; }
    QString socketPath() const { return QString::fromStdString(path_); }
    // The id this process is known by to senders: its process id.
    static qint64 ownId();

    // Tells whether the program is busy with something that a new request waits for (a change
    // under way), for the acknowledgement of a request that is told its outcome.
    void setBusyCheck(std::function<bool()> busy) { busy_ = std::move(busy); }

    // Called by a slot of updateMessage() for the request it is handling: the sender is not
    // answered when the slot returns, but by the reply's finish(). Outside such a slot, or for a
    // request without a sender, the reply is empty.
    UpdateMessageReply answerLater();

signals:
    // A request from another sender; the receiver acts on lParam 999 (import) and 1000 to
    // 1003 (the commands of the command line) only.
    void updateMessage(qint64 wParam, qint64 lParam);

private:
    struct Pending {
        QPointer<UpdateMessageConnection> connection;
        UpdateMessage message;
    };

    void acceptPending();
    void makeRoomForReading();
    void forget(UpdateMessageConnection *connection);
    void pauseAccepting(int milliseconds);
    void resumeAccepting();
    void enqueue(UpdateMessageConnection *connection, UpdateMessage message);
    void dispatch();
    void fail(const std::string &reason);
    // A request now would wait: one is being handled or waits, or the busy check says so.
    bool isBusy() const;
    // Messages queued, and answers held by replies, together.
    std::size_t waiting() const { return queue_.size() + held_; }

    std::string folderKey_;
    int descriptor_ = -1;
    std::string path_;
    QString error_;
    QSocketNotifier *notifier_ = nullptr;
    std::deque<Pending> queue_;
    std::deque<UpdateMessageConnection *> reading_; // oldest first
    bool dispatching_ = false;
    bool dispatchScheduled_ = false;
    bool acceptPaused_ = false;
    std::function<bool()> busy_;
    Pending handling_;         // the request whose slots run, while they run
    bool answerTaken_ = false; // its slot took the answer with answerLater()
    std::size_t held_ = 0;     // answers held by replies
};

} // namespace tolvan
