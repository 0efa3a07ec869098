#include "core/command_line.h"

#include <array>
#include <string_view>

namespace tolvan {

namespace {

struct CommandName {
    std::string_view option;
    Command command;
};

constexpr std::array<CommandName, 6> Commands{{{"--change", Command::Change},
                                               {"--show", Command::Show},
                                               {"--quit", Command::Quit},
                                               {"--version", Command::Version},
                                               {"--help", Command::Help},
                                               {"-h", Command::Help}}};

// The window toolkit's options that take a value in the next argument, and those that do not.
constexpr std::array<std::string_view, 14> ToolkitOptionsWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "session",  "display",            "style",         "stylesheet", "geometry", "title", "name"};
constexpr std::array<std::string_view, 5> ToolkitFlags{"reverse", "nograb", "dograb", "widgetcount", "sync"};

// The option's name without its leading dashes (one or two) and without "=value".
std::string_view toolkitName(std::string_view argument, bool &hasInlineValue)
{
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    const std::size_t equals = argument.find('=');
    hasInlineValue = equals != std::string_view::npos;
    return argument.substr(0, equals);
}

template <std::size_t N>
bool contains(const std::array<std::string_view, N> &names, std::string_view name)
{
    for (std::string_view candidate : names) {
        if (candidate == name)
            return true;
    }
    return false;
}

CommandLine usage(std::string error)
{
    return CommandLine{Command::Usage, std::move(error)};
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string> &arguments)
{
    CommandLine result;
    std::string chosen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        bool known = false;
        for (const CommandName &name : Commands) {
            if (argument != name.option)
                continue;
            known = true;
            if (result.command != Command::Start && result.command != name.command)
                return usage("only one command at a time: " + chosen + " and " + argument);
            result.command = name.command;
            chosen = argument;
        }
        if (known)
            continue;
        if (argument.size() < 2 || argument[0] != '-')
            return usage("unexpected argument '" + argument + "'");
        bool hasInlineValue = false;
        const std::string_view name = toolkitName(argument, hasInlineValue);
        if (contains(ToolkitFlags, name) && !hasInlineValue)
            continue;
        if (contains(ToolkitOptionsWithValue, name)) {
            if (!hasInlineValue && ++i == arguments.size())
                return usage("option '" + argument + "' needs a value");
            continue;
        }
        return usage("unknown option '" + argument + "'");
    }
    return result;
}

std::string usageText()
{
    return "Usage: Tolvan [command]\n"
           "\n"
           "Without a command Tolvan starts, or brings the Tolvan already running from this\n"
           "program folder to the front.\n"
           "\n"
           "Commands (given to the Tolvan running from this program folder):\n"
           "  --change   change to the next wallpaper, as a double click on the tray icon,\n"
           "             and wait until it is shown; starts Tolvan first when it is not\n"
           "             running\n"
           "  --show     open the window on \"Collecties\"; starts Tolvan when it is not running\n"
           "  --quit     save everything and end Tolvan, as \"Afsluiten\"; does nothing when\n"
           "             Tolvan is not running\n"
           "  --version  print the version and end\n"
           "  --help     print this text and end\n"
           "\n"
           "Exit codes: 0 done, 1 the running Tolvan did not answer, did not end or could\n"
           "not change the wallpaper, 2 a wrong command line.\n";
}

} // namespace tolvan
