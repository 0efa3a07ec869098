#include "core/chosen_language.h"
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
#include <functional>
#include <optional>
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

// The chosen language, read from the program folder only when something is to be printed.
using LazyTexts = std::function<const tolvan::LanguageTexts &()>;

// Prints "Tolvan: <message>" on standard error, in the chosen language.
void printProblem(const LazyTexts &texts, const tolvan::Message &message)
{
    std::fprintf(stderr, "Tolvan: %s\n", texts().render(message).toLocal8Bit().constData());
}

// A message about the running Tolvan, known by its process.
tolvan::Message aboutHolder(tolvan::Text key, qint64 holder)
{
    return tolvan::Message(key, {tolvan::Message::number(holder)});
}

// Has the Tolvan that runs from this folder change the wallpaper and waits until it has, however
// long that takes while it runs; the exit code.
int handOverChange(const tolvan::InstanceLock &instance, qint64 holder, const LazyTexts &texts)
{
    using tolvan::Text;
    const auto busy = [&] { printProblem(texts, aboutHolder(Text::Opdrachtregel_Bezig, holder)); };
    Text problem = Text::Opdrachtregel_AntwoordtNiet;
    switch (tolvan::changeInRunningInstance(instance, busy)) {
    case tolvan::ChangeHandOver::Done:
        return tolvan::ExitDone;
    case tolvan::ChangeHandOver::Failed:
        problem = Text::Opdrachtregel_NietGewisseld;
        break;
    case tolvan::ChangeHandOver::HolderEnded:
        problem = Text::Opdrachtregel_GestoptVoorWissel;
        break;
    case tolvan::ChangeHandOver::Untold:
        problem = Text::Opdrachtregel_ZegtNietHoe;
        break;
    case tolvan::ChangeHandOver::NoAnswer:
        problem = Text::Opdrachtregel_AntwoordtNiet;
        break;
    }
    printProblem(texts, aboutHolder(problem, holder));
    return tolvan::ExitFailed;
}

// Gives the command to the Tolvan that runs from this folder; the exit code.
int handOver(tolvan::InstanceLock &instance, tolvan::Command command, const LazyTexts &texts)
{
    const qint64 holder = instance.holder();
    if (command == tolvan::Command::Change)
        return handOverChange(instance, holder, texts);
    if (!tolvan::handOverToRunningInstance(instance, requestOf(command))) {
        printProblem(texts, aboutHolder(tolvan::Text::Opdrachtregel_AntwoordtNiet, holder));
        return tolvan::ExitFailed;
    }
    if (command == tolvan::Command::Quit && !tolvan::waitUntilInstanceEnded(instance, QuitWaitMs)) {
        printProblem(texts, aboutHolder(tolvan::Text::Opdrachtregel_StoptNiet, holder));
        return tolvan::ExitFailed;
    }
    return tolvan::ExitDone;
}

} // namespace

int main(int argc, char *argv[])
{
    // The commands that start nothing are answered before anything else: they need no display.
    // What they print is in the language chosen on the settings page.
    const tolvan::CommandLine commandLine = tolvan::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    const tolvan::ProgramFolder folder = tolvan::ProgramFolder::ofRunningExecutable();
    std::optional<tolvan::LanguageTexts> chosen;
    const LazyTexts texts = [&folder, &chosen]() -> const tolvan::LanguageTexts & {
        if (!chosen)
            chosen = tolvan::chosenLanguage(folder);
        return *chosen;
    };
    switch (commandLine.command) {
    case tolvan::Command::Usage:
        printProblem(texts, commandLine.error);
        std::fprintf(stderr, "%s\n",
                     texts().render(tolvan::Message(tolvan::Text::Opdrachtregel_ProbeerHulp)).toLocal8Bit().constData());
        return tolvan::ExitUsage;
    case tolvan::Command::Help:
        std::fputs(tolvan::usageText(texts()).toLocal8Bit().constData(), stdout);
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
    tolvan::InstanceLock instance(folder.root());
    if (!instance.tryTake())
        return handOver(instance, commandLine.command, texts);
    if (commandLine.command == tolvan::Command::Quit) {
        printProblem(texts, tolvan::Message(tolvan::Text::Opdrachtregel_DraaitNiet));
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
