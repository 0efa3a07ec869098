#include "core/program_folder.h"
#include "ui/main_window.h"
#include "ui/notification_popup.h"
#include "ui/own_collection_dialog.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvan"));
    // The program lives in the tray: hiding its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    tolvan::TForm1 mainWindow(tolvan::ProgramFolder::ofRunningExecutable());
    mainWindow.FormCreate();
    tolvan::TForm2 ownCollectionDialog(&mainWindow);
    tolvan::TForm3 notificationPopup(nullptr);
    return QApplication::exec();
}
