/*
 * Turns the program's arguments into one command while letting the window toolkit's own options
 * through, and builds the usage text. Each argument is first matched against the command
 * spellings; anything else must be a toolkit flag or a toolkit option, whose value may be the next
 * argument. Any other argument ends parsing with a usage result that names it. The usage text
 * wraps the language's texts to 79 columns and aligns the commands' descriptions.
 */
#include "core/command_line.h"

#include "core/language_texts.h"

#include <QStringList>

#include <array>
#include <string_view>

namespace tolvan {

namespace {

// Links an option's spelling to the command it selects; "--help" and "-h" both select Help.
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
// A flag given with "=value", such as "-sync=1", matches neither list and ends in the
// unknown-option usage.
constexpr std::array<std::string_view, 5> ToolkitFlags{"reverse", "nograb", "dograb", "widgetcount", "sync"};

// The option's name without its leading dashes (one or two) and without "=value".
std::string_view toolkitName(std::string_view argument, bool &hasInlineValue)
{
    // The only caller passes arguments of at least two characters that start with "-", so a dash
    // can always be removed: "--style=x" gives "style" with an inline value, and "-display" gives
    // "display".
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

CommandLine usage(Text key, std::vector<Message> values)
{
    return CommandLine{Command::Usage, Message(key, std::move(values))};
}

// `text` cut at blanks into lines of at most `width` characters. The text starts at column
// `indent`, and every further line is indented as far.
QString wrapped(const QString &text, int width, int indent)
{
    QString result;
    // column counts the characters already on the current line; it starts at indent because the
    // caller has already placed text before that column.
    int column = indent;
    bool lineEmpty = true;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word moves to a new line only when the current line already holds a word, so an
        // overlong word never leaves an empty line behind. With width 10 and indent 0, "aaa bbb
        // ccc" becomes "aaa bbb", then "ccc" on a new line, because 7 + 1 + 3 > 10.
        if (!lineEmpty && column + 1 + word.size() > width) {
            result += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            result += QLatin1Char(' ');
            ++column;
        }
        result += word;
        column += static_cast<int>(word.size());
        lineEmpty = false;
    }
    return result;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string> &arguments)
{
    CommandLine result;
    // chosen keeps the spelling of the command already taken, so that a conflict message can name
    // both options.
    std::string chosen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        bool known = false;
        for (const CommandName &name : Commands) {
            if (argument != name.option)
                continue;
            known = true;
            // Repeating a command, or giving both "-h" and "--help", is accepted; only two
            // different commands are refused, so "--show --quit" gives a usage result naming
            // "--show" and "--quit".
            if (result.command != Command::Start && result.command != name.command)
                return usage(Text::Opdrachtregel_EenOpdracht, {Message::plain(chosen), Message::plain(argument)});
            result.command = name.command;
            chosen = argument;
        }
        if (known)
            continue;
        // A word without a leading dash, or a lone "-", counts as a stray argument.
        if (argument.size() < 2 || argument[0] != '-')
            return usage(Text::Opdrachtregel_OnverwachtArgument, {Message::plain(argument)});
        bool hasInlineValue = false;
        const std::string_view name = toolkitName(argument, hasInlineValue);
        if (contains(ToolkitFlags, name) && !hasInlineValue)
            continue;
        if (contains(ToolkitOptionsWithValue, name)) {
            // Without "=value" the next argument is taken as the value even when it spells a
            // command, so in "-style --show" the word "--show" is the style; if no argument
            // follows, the value is missing.
            if (!hasInlineValue && ++i == arguments.size())
                return usage(Text::Opdrachtregel_WaardeNodig, {Message::plain(argument)});
            continue;
        }
        return usage(Text::Opdrachtregel_OnbekendeOptie, {Message::plain(argument)});
    }
    return result;
}

QString usageText(const LanguageTexts &texts)
{
    constexpr int Width = 79;
    constexpr int Column = 13; // where the commands' descriptions start
    const auto text = [&texts](Text key) { return texts.render(Message(key)); };
    const auto command = [&](const char *option, Text key) {
        // The two-space indent and the option are padded out to column 13: "  --version" is 11
        // characters long and gets two spaces.
        const QString name = QStringLiteral("  ") + QLatin1String(option);
        return name + QString(Column - name.size(), QLatin1Char(' ')) + wrapped(text(key), Width, Column)
            + QLatin1Char('\n');
    };
    // The text blocks are wrapped from column 0 and separated by blank lines; only the command
    // lines are indented.
    return wrapped(text(Text::Opdrachtregel_Gebruik), Width, 0) + QStringLiteral("\n\n")
        + wrapped(text(Text::Opdrachtregel_Uitleg), Width, 0) + QStringLiteral("\n\n")
        + wrapped(text(Text::Opdrachtregel_Opdrachten), Width, 0) + QLatin1Char('\n')
        + command("--change", Text::Opdrachtregel_Wissel) + command("--show", Text::Opdrachtregel_Toon)
        + command("--quit", Text::Opdrachtregel_Sluit) + command("--version", Text::Opdrachtregel_Versie)
        + command("--help", Text::Opdrachtregel_Hulp) + QLatin1Char('\n')
        + wrapped(text(Text::Opdrachtregel_Afsluitcodes), Width, 0) + QLatin1Char('\n');
}

} // namespace tolvan
