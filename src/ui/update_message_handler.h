#pragma once

#include "platform/ipc/update_message_reply.h"

#include <QObject>

#include <functional>

namespace tolvan {

class AppContext;
class PackageImportController;
class ProgramEnd;
class UpdateMessageServer;

// The "Tolvan update" message from the importer and from a second start of the program:
// it listens for it and does what it asks.
class UpdateMessageHandler : public QObject {
    Q_OBJECT
public:
    UpdateMessageHandler(const AppContext &context, PackageImportController &imports, ProgramEnd &end,
                         QObject *parent);

    // lParam 999 imports the waiting packages, 1000 shows the window on "Collecties"; the
    // requests of --change and --quit do what those ask.
    void WMMYMessage(qint64 wParam, qint64 lParam);

    // Tells whether a change is under way, which a --change that arrives now waits for.
    void setBusyCheck(std::function<bool()> busy);

signals:
    // The window is wanted, on tab `index`.
    void tabAsked(int index);
    // The change command, asked for by the user; `ended` is to be told, once the change has
    // ended, whether it was made.
    void changeAsked(const std::function<void(bool)> &ended);

private:
    // A request; `reply` answers its sender, for the requests that are answered only once what
    // they started has ended.
    void handle(qint64 lParam, const UpdateMessageReply &reply);

    const AppContext &ctx_;
    PackageImportController &imports_;
    ProgramEnd &end_;
    UpdateMessageServer *server_;
};

} // namespace tolvan
