#pragma once

#include "texts/message.h"

#include <QString>

#include <string>
#include <vector>

namespace tolvan {

class LanguageTexts;

// What the command line asks of the main program.
enum class Command {
    Start,   // no command: start, or bring the running Tolvan of this folder forward
    Change,  // --change: the next wallpaper, as the tray icon's double click
    Show,    // --show: the window on "Collecties"
    Quit,    // --quit: save everything and end, as "Afsluiten"
    Version, // --version: print the version, start nothing
    Help,    // --help, -h: print the usage, start nothing
    Usage,   // an unknown option, a stray argument or two commands: print `error`, exit 2
};

struct CommandLine {
    Command command = Command::Start;
    Message error = Message::plain(QString()); // for Command::Usage: what is wrong, in one line
};

// Reads the arguments after the program name. The window toolkit's own options (-platform
// xcb, -display :1, -style ..., and their "--" forms) are let through for it to read.
CommandLine parseCommandLine(const std::vector<std::string> &arguments);

// The text that --help prints, in the language given.
QString usageText(const LanguageTexts &texts);

// Exit codes of the commands.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

} // namespace tolvan
