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
    connect(server_, &UpdateMessageServer::updateMessage, this, &UpdateMessageHandler::WMMYMessage,
            Qt::DirectConnection);
}

void UpdateMessageHandler::WMMYMessage(qint64, qint64 lParam)
{
    if (lParam == UpdateMessageShowRequest) { // a second start of the program on this folder, --show
        emit tabAsked(0);
        return;
    }
    if (lParam == UpdateMessageChangeRequest) { // --change
        emit changeAsked();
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
