// Every text the user reads comes from the language files. This test reads every source under
// src/ (the lists of language keys aside) and fails on any string literal that reads as words
// for a person, unless it is part of a line written to the error output (a log line) or it is
// named, with its reason, in user_text_literals_allowed.txt beside this test.
// The first tests show on planted sources that the reader finds what it must and only that.

#include "unit/text_literal_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Found = std::vector<std::pair<int, std::string>>; // line, literal as written

Found found(const std::string &source)
{
    Found result;
    for (const literal_scan::Literal &literal : literal_scan::userTexts(source))
        result.emplace_back(literal.line, literal.spelling);
    return result;
}

// User texts planted back where they do not belong, each in a way that a careless reader
// would miss; the expected list below names each by its line.
const char *const kPlanted = R"planted(#include "ui/confirm_dialog.h"
void planted(QWidget *window, StatusLine *statusLine, char c, const QString &name)
{
    QMessageBox::warning(window, QStringLiteral("Tolvan"), QStringLiteral("Het bestand is geen afbeelding"));
    statusLine->report(QStringLiteral("Niet gewisseld: de processor is te druk"));
    showMessage(window, QStringLiteral("Er kan geen nieuwe collectie "
                                       "worden gemaakt.").arg(name));
    if (c == '"' || c == '\'')
        showMessage(window, u8"Klaar.");
    // a comment with a lone " quote
    qWarning() << "a log line"; showMessage(window, "Nu wel een melding");
    const long big = 1'000'000; statusLine->report(QString::fromUtf8("ge\xef" "nstalleerd en klaar"));
    showMessage(window, R"x(Weet u het "zeker"?)x");
    connect(window, &QObject::destroyed, [=] { qInfo() << "gone"; statusLine->notice("Venster weg"); });
    showMessage(window, L"Fout:");
}
)planted";

// Nothing here may be reported: log lines in each of their forms, key and object names,
// commands and formats, texts inside comments, character literals holding quotes.
const char *const kInnocent = R"innocent(#include "core/language texts.h"
// showMessage(window, QStringLiteral("Niet gewisseld: de processor is te druk"));
/* statusLine->report("Het bestand is weg."); */
// the user's own "collection, with a lone quote and an apostrophe
void innocent(QWidget *window, char c, const std::string &name)
{
    qWarning() << "Tolvan: the file could not be read";
    qInfo().noquote() << QStringLiteral("config read again:") << name;
    std::cerr << "Tolvan: " << name << " is not readable." << std::endl;
    std::fprintf(stderr, "Tolvan: %s is not a picture\n", name.c_str());
    qCritical("Tolvan: %s cannot be read",
              name.c_str());
    const char quote = '"'; const char *key = "taal";
    if (c == '\'' || c == '"') return;
    showMessage(window, displayText(texts[Text::OverigeSchermen_Msg8]));
    window->setObjectName(QStringLiteral("StatusLine"));
    run({"--change", "image/png", "org.freedesktop.Notifications", "%1 x %2", "std::cerr", "a.jpg"});
    const char *pattern = R"re([^"]*" \(x\))re";
}
#define TOLVAN_LOG(text) qWarning() << "Tolvan: " text
)innocent";

TEST(UserTextLiterals, PlantedUserTextsAreEachReportedByLine)
{
    const Found expected = {
        {4, "Het bestand is geen afbeelding"},
        {5, "Niet gewisseld: de processor is te druk"},
        {6, "Er kan geen nieuwe collectie worden gemaakt."},
        {9, "Klaar."},
        {11, "Nu wel een melding"},
        {12, "ge\\xefnstalleerd en klaar"},
        {13, "Weet u het \"zeker\"?"},
        {14, "Venster weg"},
        {15, "Fout:"},
    };
    EXPECT_EQ(found(kPlanted), expected);
}

TEST(UserTextLiterals, LogLinesNamesCommentsAndQuoteCharactersAreNotReported)
{
    EXPECT_EQ(found(kInnocent), Found{});
    // They are read all the same: the reader sees the literals and knows the log lines.
    int logged = 0;
    int others = 0;
    for (const literal_scan::Literal &literal : literal_scan::stringLiterals(kInnocent))
        ++(literal.inLog ? logged : others);
    EXPECT_EQ(logged, 7);
    EXPECT_EQ(others, 9);
}

TEST(UserTextLiterals, WhatReadsAsLanguage)
{
    const struct {
        const char *bytes;
        bool language;
    } cases[] = {
        {"Dual screen", true},
        {"U moet wel een naam invullen", true},
        {"Klaar.", true},
        {"Fout:", true},
        {"(een map, een", true},
        {"caf\xe9 open", true},
        {"\"Tolvan\" start", true},
        {"wilt veranderen\nAlle", true},
        {"de map \"%1\" bestaat niet", true},
        {"subject=Tolvan Add-on Mail", true},
        {"Name=Tolvan importer\n", true},
        {"1 item(s) met", true},
        {"Uid:", true},
        {"Tolvan", false},
        {"Tolvan %s\n", false},
        {"%1 x %2", false},
        {"--change", false},
        {"-o file", false},
        {"image/jpeg image/png", false},
        {"std::", false},
        {"a.", false},
        {"config.ini", false},
        {"org.freedesktop.DBus.Properties", false},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", false},
        {"<glob pattern=\"*.tvp\"/>", false},
        {"Tab1 Label2", false},
        {"x_y z", false},
        {"%d.%d.%d", false},
        {"Msg8", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(literal_scan::readsAsLanguage(c.bytes), c.language) << '"' << c.bytes << '"';
}

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Allowed {
    std::string file;    // under the source folder, with "/"
    std::string literal; // as the test reports it; ending in "*": any literal that begins so
    int line;            // in the allow-list
    bool used = false;
};

std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "file | literal | reason" a line; "#" starts a comment line.
std::vector<Allowed> readAllowList(const fs::path &path)
{
    std::vector<Allowed> entries;
    std::istringstream lines(readFile(path));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (trimmed(line).empty() || trimmed(line)[0] == '#')
            continue;
        const std::size_t first = line.find(" | ");
        const std::size_t last = line.rfind(" | ");
        EXPECT_TRUE(first != std::string::npos && last > first) << path << ":" << number << ": " << line;
        if (first == std::string::npos || last <= first)
            continue;
        const std::string reason = trimmed(line.substr(last + 3));
        EXPECT_GE(reason.size(), 10u) << path << ":" << number << ": a reason, please";
        Allowed entry{trimmed(line.substr(0, first)), line.substr(first + 3, last - first - 3), number};
        if (!entry.literal.empty() && entry.literal.back() == '*')
            EXPECT_GE(entry.literal.size(), 21u) << path << ":" << number << ": a beginning that names one literal";
        entries.push_back(entry);
    }
    return entries;
}

bool allows(const Allowed &entry, const std::string &file, const std::string &literal)
{
    if (entry.file != file)
        return false;
    if (!entry.literal.empty() && entry.literal.back() == '*')
        return literal.rfind(entry.literal.substr(0, entry.literal.size() - 1), 0) == 0;
    return literal == entry.literal;
}

TEST(UserTextLiterals, SourcesHoldNoUserTextOutsideTheLanguageFiles)
{
    const fs::path root(TOLVAN_SOURCE_DIR);
    const fs::path allowListPath = root / "tests" / "unit" / "user_text_literals_allowed.txt";
    std::vector<Allowed> allowList = readAllowList(allowListPath);

    const std::set<std::string> extensions = {".cpp", ".h", ".cc", ".cxx", ".hpp", ".inl", ".def"};
    std::vector<fs::path> sources;
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root / "src")) {
        const fs::path &path = entry.path();
        if (entry.is_regular_file() && extensions.count(path.extension().string())
            && path.parent_path() != root / "src" / "texts" / "keys")
            sources.push_back(path);
    }
    std::sort(sources.begin(), sources.end());
    ASSERT_GT(sources.size(), 100u) << "the sources are where they were";

    std::ostringstream report;
    int count = 0;
    for (const fs::path &path : sources) {
        const std::string file = fs::relative(path, root).generic_string();
        for (const literal_scan::Literal &literal : literal_scan::userTexts(readFile(path))) {
            bool allowed = false;
            for (Allowed &entry : allowList)
                if (allows(entry, file, literal.spelling))
                    allowed = entry.used = true;
            if (allowed)
                continue;
            report << file << ":" << literal.line << ": \"" << literal.spelling << "\"\n";
            ++count;
        }
    }
    EXPECT_EQ(count, 0) << "Texts for the user belong in a language file (a key in src/texts/keys/); a log line "
                           "goes to qWarning, qInfo, std::cerr and the like in the same statement:\n"
                        << report.str();
    for (const Allowed &entry : allowList)
        EXPECT_TRUE(entry.used) << allowListPath.string() << ":" << entry.line << ": no such literal any more in "
                                << entry.file << ": " << entry.literal;
}

} // namespace
