#pragma once

#include "protocol/update_message_frame.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <string>

class QSocketNotifier;

namespace tolvan {

class UpdateMessageConnection;

// How many connections may be reading their frame at a time. A new one beyond it closes the
// one that has been waiting longest, after reading what it has sent: a sender that sends its
// frame at once is never turned away, however many silent peers hold connections open.
inline constexpr std::size_t UpdateMessageMaxReading = 32;
// How many complete messages may wait for their turn (each holds its connection). Beyond it
// no connection is accepted until the queue has room; senders wait in the listen queue.
inline constexpr std::size_t UpdateMessageMaxQueued = 256;

// The main program's end of the "Tolvan update" message: a Unix-domain socket
// "<pid>-<folderKey>.sock" in the private runtime folder (see docs/message-protocol.md). Senders of
// another user are refused. Each valid request is handed to updateMessage() and answered
// "done" only after every connected slot has returned, so that the sender waits for the
// whole handling. Requests are handled one at a time, in order of arrival, also when a
// slot runs a nested event loop. Messages that carry this process's own id are answered
// without being handed on.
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

signals:
    // A request from another sender; the receiver acts on lParam 999 (import) and 1000
    // (show the window) only.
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
};

} // namespace tolvan
