#include "ui/update_message_handler.h"

#include "platform/ipc/update_message_server.h"
#include "protocol/update_message_folder.h"
#include "protocol/update_message_frame.h"
#include "ui/app_context.h"
#include "ui/package_import_controller.h"
#include "ui/program_end.h"

namespace tolvan {

UpdateMessageHandler::UpdateMessageHandler(const AppContext &context, PackageImportController &imports,
                                           ProgramEnd &end, QObject *parent)
    : QObject(parent), ctx_(context), imports_(imports), end_(end)
{
    // Handled synchronously, so the importer's wait ends only when the import is done.
    server_ = new UpdateMessageServer(programFolderKey(ctx_.folder.root()), this);
    server_->listen();
    // A --change is answered once the change it asked for has ended, not when it has been asked
    // for: a change under way makes it wait, and its own change follows.
    connect(
        server_, &UpdateMessageServer::updateMessage, this,
        [this](qint64, qint64 lParam) {
            const bool change = lParam == UpdateMessageChangeRequest || lParam == UpdateMessageToldChangeRequest;
            handle(lParam, change ? server_->answerLater() : UpdateMessageReply());
        },
        Qt::DirectConnection);
}

void UpdateMessageHandler::setBusyCheck(std::function<bool()> busy)
{
    server_->setBusyCheck(std::move(busy));
}

void UpdateMessageHandler::WMMYMessage(qint64, qint64 lParam)
{
    handle(lParam, {});
}

void UpdateMessageHandler::handle(qint64 lParam, const UpdateMessageReply &reply)
{
    if (lParam == UpdateMessageShowRequest) { // a second start of the program on this folder, --show
        emit tabAsked(0);
        return;
    }
    if (lParam == UpdateMessageChangeRequest || lParam == UpdateMessageToldChangeRequest) { // --change
        emit changeAsked([reply](bool made) { reply.finish(made); });
        return;
    }
    if (lParam == UpdateMessageQuitRequest) { // --quit
        end_.quitWithoutAsking();
        return;
    }
    if (lParam != UpdateMessageImportRequest)
        return;
    imports_.Button3Click();
    if (ctx_.settings.popup)
        emit tabAsked(0);
}

} // namespace tolvan
