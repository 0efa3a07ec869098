#include "core/program_folder.h"
#include "platform/ipc/instance_hand_over.h"
#include "platform/ipc/instance_lock.h"
#include "ui/main_window.h"
#include "ui/notification_popup.h"
#include "ui/own_collection_dialog.h"

#include <QApplication>

#include <malloc.h>

int main(int argc, char *argv[])
{
    // Every change allocates and frees desktop-sized bitmaps. A fixed mapping threshold
    // hands them straight back to the system, so the tray process does not grow with
    // the number of changes (the default threshold rises after the first large free).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_ARENA_MAX, 2);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvan"));
    // The program lives in the tray: hiding its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    // One running program per program folder: a second start brings the first one forward
    // and ends before it reads or writes anything of the folder.
    const tolvan::ProgramFolder folder = tolvan::ProgramFolder::ofRunningExecutable();
    tolvan::InstanceLock instance(folder.root());
    if (!instance.tryTake()) {
        tolvan::handOverToRunningInstance(instance);
        return 0;
    }

    tolvan::TForm1 mainWindow(folder);
    mainWindow.FormCreate();
    tolvan::TForm2 ownCollectionDialog(mainWindow, &mainWindow);
    mainWindow.useOwnCollectionDialog(&ownCollectionDialog);
    tolvan::TForm3 notificationPopup(nullptr);
    mainWindow.useNotificationPopup(&notificationPopup);
    return QApplication::exec();
}
