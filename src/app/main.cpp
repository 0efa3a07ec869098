#include "core/command_line.h"
#include "core/program_folder.h"
#include "core/version.h"
#include "platform/ipc/instance_hand_over.h"
#include "platform/ipc/instance_lock.h"
#include "protocol/update_message_frame.h"
#include "platform/quit_signals.h"
#include "ui/collections_controller.h"
#include "ui/main_window.h"
#include "ui/program_end.h"
#include "ui/update_message_handler.h"
#include "ui/notification_popup.h"
#include "ui/own_collection_dialog.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include <malloc.h>

namespace {

// How long --quit waits for the running Tolvan to save and end.
constexpr int QuitWaitMs = 60000;

std::int64_t requestOf(tolvan::Command command)
{
    switch (command) {
    case tolvan::Command::Change: return tolvan::UpdateMessageChangeRequest;
    case tolvan::Command::Quit: return tolvan::UpdateMessageQuitRequest;
    default: return tolvan::UpdateMessageShowRequest;
    }
}

// Has the Tolvan that runs from this folder change the wallpaper and waits until it has, however
// long that takes while it runs; the exit code.
int handOverChange(const tolvan::InstanceLock &instance, qint64 holder)
{
    const auto busy = [holder] {
        std::fprintf(stderr, "Tolvan: the running Tolvan (process %lld) is busy; the change follows\n",
                     static_cast<long long>(holder));
    };
    const char *problem = nullptr;
    switch (tolvan::changeInRunningInstance(instance, busy)) {
    case tolvan::ChangeHandOver::Done:
        return tolvan::ExitDone;
    case tolvan::ChangeHandOver::Failed:
        problem = "could not change the wallpaper";
        break;
    case tolvan::ChangeHandOver::HolderEnded:
        problem = "ended before the change was done";
        break;
    case tolvan::ChangeHandOver::Untold:
        problem = "did not tell how the change ended";
        break;
    case tolvan::ChangeHandOver::NoAnswer:
        problem = "does not answer";
        break;
    }
    std::fprintf(stderr, "Tolvan: the running Tolvan (process %lld) %s\n", static_cast<long long>(holder), problem);
    return tolvan::ExitFailed;
}

// Gives the command to the Tolvan that runs from this folder; the exit code.
int handOver(tolvan::InstanceLock &instance, tolvan::Command command)
{
    const qint64 holder = instance.holder();
    if (command == tolvan::Command::Change)
        return handOverChange(instance, holder);
    if (!tolvan::handOverToRunningInstance(instance, requestOf(command))) {
        std::fprintf(stderr, "Tolvan: the running Tolvan (process %lld) does not answer\n",
                     static_cast<long long>(holder));
        return tolvan::ExitFailed;
    }
    if (command == tolvan::Command::Quit && !tolvan::waitUntilInstanceEnded(instance, QuitWaitMs)) {
        std::fprintf(stderr, "Tolvan: the running Tolvan (process %lld) did not end\n",
                     static_cast<long long>(holder));
        return tolvan::ExitFailed;
    }
    return tolvan::ExitDone;
}

} // namespace

int main(int argc, char *argv[])
{
    // The commands that start nothing are answered before anything else: they need no display.
    const tolvan::CommandLine commandLine = tolvan::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (commandLine.command) {
    case tolvan::Command::Usage:
        std::fprintf(stderr, "Tolvan: %s\nTry 'Tolvan --help' for the commands.\n", commandLine.error.c_str());
        return tolvan::ExitUsage;
    case tolvan::Command::Help:
        std::fputs(tolvan::usageText().c_str(), stdout);
        return tolvan::ExitDone;
    case tolvan::Command::Version:
        std::printf("Tolvan %s\n", tolvan::GetVersionText("%d.%d.%d").c_str());
        return tolvan::ExitDone;
    default:
        break;
    }

    // One running program per program folder: a second start hands its command (or, without one,
    // the request to come forward) to the first one and ends before it reads or writes anything
    // of the folder. That needs no display either.
    const tolvan::ProgramFolder folder = tolvan::ProgramFolder::ofRunningExecutable();
    tolvan::InstanceLock instance(folder.root());
    if (!instance.tryTake())
        return handOver(instance, commandLine.command);
    if (commandLine.command == tolvan::Command::Quit) {
        std::fputs("Tolvan: Tolvan is not running\n", stderr);
        return tolvan::ExitDone;
    }

    // Every change allocates and frees desktop-sized bitmaps. A fixed mapping threshold
    // hands them straight back to the system, so the tray process does not grow with
    // the number of changes (the default threshold rises after the first large free).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_ARENA_MAX, 2);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvan"));
    // The program lives in the tray: hiding its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // A session's end, Ctrl+C or a closed terminal save everything and end, as "Afsluiten".
    tolvan::QuitSignals quitSignals;

    tolvan::TForm1 mainWindow(folder);
    QObject::connect(&quitSignals, &tolvan::QuitSignals::quitRequested, &mainWindow.programEnd(),
                     &tolvan::ProgramEnd::endWithSession);
    mainWindow.FormCreate();
    // Ended while start-up still ran (a signal in the middle of the first change): saved already.
    if (mainWindow.programEnd().isExiting())
        return 0;
    tolvan::TForm2 ownCollectionDialog(mainWindow.collectionsPage(), &mainWindow);
    mainWindow.useOwnCollectionDialog(&ownCollectionDialog);
    tolvan::TForm3 notificationPopup(nullptr);
    mainWindow.useNotificationPopup(&notificationPopup);
    // Without a running Tolvan, --show and --change start one and then do what they ask.
    if (commandLine.command != tolvan::Command::Start)
        QMetaObject::invokeMethod(&mainWindow, [&mainWindow, request = requestOf(commandLine.command)] {
            mainWindow.updateMessages().WMMYMessage(0, request);
        }, Qt::QueuedConnection);
    return QApplication::exec();
}
