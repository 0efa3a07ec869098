// The command line of the main program: the commands, the window toolkit's own options let
// through, and every kind of usage error with the line that explains it.

#include "core/command_line.h"
#include "unit/shipped_language.h"

#include "texts/text_codec.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tolvan;

namespace {

// Each argument list must yield its command. A repeated identical command is accepted. Toolkit
// options are skipped with their values, whether written as "-name value", "-name=value" or with a
// double dash, before or after the command; "-reverse" and "-nograb" take no value.
TEST(CommandLineTest, ReadsEachCommandAndLetsTheToolkitOptionsThrough)
{
    struct Case {
        std::vector<std::string> arguments;
        Command command;
    };
    const std::vector<Case> cases = {
        {{}, Command::Start},
        {{"--change"}, Command::Change},
        {{"--show"}, Command::Show},
        {{"--quit"}, Command::Quit},
        {{"--version"}, Command::Version},
        {{"--help"}, Command::Help},
        {{"-h"}, Command::Help},
        {{"--change", "--change"}, Command::Change},
        {{"-platform", "xcb", "--show"}, Command::Show},
        {{"--quit", "-display", ":3"}, Command::Quit},
        {{"-platform=offscreen", "-reverse", "--platform", "wayland"}, Command::Start},
        {{"-style", "Fusion", "-nograb", "--change"}, Command::Change},
    };
    for (const Case &c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        // On failure the message shows the arguments and the Dutch rendering of any error, so a
        // wrong command also shows why it was refused.
        EXPECT_EQ(line.command, c.command) << testing::PrintToString(c.arguments) << ": "
                                           << dutchMessage(line.error).toStdString();
        // A successful parse must carry an empty plain error, not merely an error that goes
        // unused.
        EXPECT_TRUE(line.error.isPlain() && line.error.plainText().isEmpty());
    }
}

// Every case must end in Command::Usage. Misspellings and "=value" forms of known options are
// unknown options. Bare words and a lone dash are unexpected arguments. Two different commands
// clash, and a trailing -platform lacks its value.
TEST(CommandLineTest, EveryUsageErrorSaysWhatIsWrongInTheChosenLanguage)
{
    const LanguageTexts english = shippedLanguage("English");
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--chnage"}, "unknown option '--chnage'"},
        {{"--change=1"}, "unknown option '--change=1'"},
        {{"-reverse=1"}, "unknown option '-reverse=1'"},
        {{"picture.jpg"}, "unexpected argument 'picture.jpg'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--change", "--quit"}, "only one command at a time: --change and --quit"},
        {{"--help", "--version"}, "only one command at a time: --help and --version"},
        {{"-platform"}, "option '-platform' needs a value"},
    };
    for (const Case &c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.command, Command::Usage) << testing::PrintToString(c.arguments);
        EXPECT_EQ(english.render(line.error).toStdString(), c.error);
    }
    // The same error value renders in Dutch through a default LanguageTexts and in Spanish through
    // the shipped Spanish texts, so one parse result serves any language.
    const CommandLine two = parseCommandLine({"--change", "--quit"});
    EXPECT_EQ(LanguageTexts().render(two.error), QStringLiteral("maar \u00e9\u00e9n opdracht tegelijk: --change en --quit"));
    EXPECT_EQ(shippedLanguage("Espa\xc3\xb1ol").render(two.error),
              QStringLiteral("solo una orden a la vez: --change y --quit"));
}

// In each language: every command on a line of its own with its description, the exit codes,
// and no line wider than a terminal.
TEST(CommandLineTest, TheUsageNamesEveryCommandAndTheExitCodesInEachLanguage)
{
    // For each shipped language the usage is checked line by line: no line over 79 characters, the
    // translated heading first with a blank line after it, each command on exactly one line, and
    // the exit-code paragraph present.
    for (const char *name : kShippedLanguages) {
        const LanguageTexts texts = shippedLanguage(name);
        const QString usage = usageText(texts);
        const QStringList lines = usage.split(QLatin1Char('\n'));
        for (const QString &line : lines)
            EXPECT_LE(line.size(), 79) << name << ": " << line.toStdString();
        EXPECT_TRUE(usage.startsWith(displayText(texts[Text::Opdrachtregel_Gebruik]) + QStringLiteral("\n\n"))) << name;
        // The padding fixes the column where the descriptions start, and the trailing \S requires
        // the description to sit on the same line as the command.
        for (const char *command : {"  --change   ", "  --show     ", "  --quit     ", "  --version  ", "  --help     "})
            EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QLatin1String(command))
                                                      + QStringLiteral("\\S"))).size(), 1)
                << name << ": " << command;
        const QString exitCodes = displayText(texts[Text::Opdrachtregel_Afsluitcodes]);
        // simplified() collapses line breaks and runs of blanks, so the paragraph still matches
        // after it is rewrapped to fit the width.
        EXPECT_TRUE(usage.simplified().contains(exitCodes.simplified())) << name;
    }
    // Pins the English wording, so that swapped language texts are caught and not only layout
    // faults.
    EXPECT_TRUE(usageText(shippedLanguage("English")).contains(QStringLiteral("Exit codes: 0 done;")));
}

} // namespace
