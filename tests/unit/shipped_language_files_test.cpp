// Checks the language files that ship with the program: every key the loader
// asks for is present; Nederlands.lng holds exactly the built-in Dutch texts.

#include "texts/language_keys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

using Sections = std::map<std::string, std::map<std::string, std::string>>;

// Lowers letters byte by byte. The cast to unsigned char keeps bytes above 127 valid input to
// std::tolower, which is undefined for negative values other than EOF.
std::string lower(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Drops spaces and tabs at both ends. A line of only blanks gives an empty string, which the
// reader skips.
std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // The length runs from the first to the last non-blank, inclusive.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads the file as the loader's profile rules do (sections and keys without
// regard to case, blanks dropped, enclosing quotes removed), and insists on
// CR LF line ends and on no key given twice.
Sections readLanguageFile(const fs::path &path)
{
    // Binary mode keeps the CR bytes, so the CR LF line ends can be checked rather than translated
    // away.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An empty read means a missing or empty file.
    EXPECT_FALSE(bytes.empty()) << path;
    Sections sections;
    std::string section;
    std::size_t start = 0;
    while (start < bytes.size()) {
        // Lines are split on CR LF only. Text after the last CR LF fails the check and ends the
        // reading.
        const std::size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << path << ": line without CR LF";
        if (end == std::string::npos)
            break;
        const std::string line = trimmed(bytes.substr(start, end - start));
        start = end + 2;
        // A lone LF inside a CR LF line would otherwise stay hidden in a value.
        EXPECT_EQ(line.find('\n'), std::string::npos) << path << ": bare line feed";
        // Blank lines and lines starting with ';' are comments.
        if (line.empty() || line[0] == ';')
            continue;
        // Section names are stored lowered, so lookUp matches them without regard to case.
        if (line.front() == '[' && line.back() == ']') {
            section = lower(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t equals = line.find('=');
        EXPECT_NE(equals, std::string::npos) << path << ": " << line;
        // A line without '=' is reported and skipped.
        if (equals == std::string::npos)
            continue;
        const std::string key = lower(trimmed(line.substr(0, equals)));
        std::string value = trimmed(line.substr(equals + 1));
        // Quotes are removed only after trimming, so blanks inside them are kept. The English Msg2
        // check below depends on this.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // A key before any section lands under the empty section name.
        EXPECT_FALSE(section.empty()) << path << ": key outside a section: " << line;
        // A repeated key would silently take the later value, so it is reported.
        EXPECT_EQ(sections[section].count(key), 0U) << path << ": " << section << "/" << key << " given twice";
        sections[section][key] = value;
    }
    return sections;
}

fs::path languageFolder()
{
    return fs::path(TOLVAN_SOURCE_DIR) / "assets" / "lang";
}

// Lowers both parts of the key the way the reader stored them. Returns null when either the
// section or the key is missing.
const std::string *lookUp(const Sections &sections, const tolvan::LanguageKey &key)
{
    const auto section = sections.find(lower(key.section));
    if (section == sections.end())
        return nullptr;
    const auto value = section->second.find(lower(key.key));
    return value == section->second.end() ? nullptr : &value->second;
}

// Total keys over all sections, compared with Text::Count to catch keys the loader never asks for.
std::size_t keyCount(const Sections &sections)
{
    std::size_t count = 0;
    for (const auto &section : sections)
        count += section.second.size();
    return count;
}

// Each Text value from 0 to Count-1 maps through languageKey to a section, a key and a built-in
// Dutch text. The Dutch file must hold exactly that text, and nothing beyond these keys.
TEST(ShippedLanguageFiles, DutchFileRepeatsEveryBuiltInTextExactly)
{
    const Sections dutch = readLanguageFile(languageFolder() / "Nederlands.lng");
    const int count = static_cast<int>(tolvan::Text::Count);
    for (int i = 0; i < count; ++i) {
        const tolvan::LanguageKey &key = tolvan::languageKey(static_cast<tolvan::Text>(i));
        const std::string *value = lookUp(dutch, key);
        // ASSERT stops the test at the first missing key, since the dereference below needs a
        // value.
        ASSERT_NE(value, nullptr) << key.section << "/" << key.key << " missing";
        EXPECT_EQ(*value, key.dutch) << key.section << "/" << key.key;
    }
    EXPECT_EQ(keyCount(dutch), static_cast<std::size_t>(count)) << "keys the loader never reads";
}

// Each English value must be non-empty and consist only of printable ASCII bytes, 32 up to 126.
TEST(ShippedLanguageFiles, EnglishFileTranslatesEveryKey)
{
    const Sections english = readLanguageFile(languageFolder() / "English.lng");
    const int count = static_cast<int>(tolvan::Text::Count);
    for (int i = 0; i < count; ++i) {
        const tolvan::LanguageKey &key = tolvan::languageKey(static_cast<tolvan::Text>(i));
        const std::string *value = lookUp(english, key);
        ASSERT_NE(value, nullptr) << key.section << "/" << key.key << " missing";
        EXPECT_FALSE(value->empty()) << key.section << "/" << key.key;
        for (const char c : *value)
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127)
                << key.section << "/" << key.key << " holds a character outside plain ASCII";
    }
    EXPECT_EQ(keyCount(english), static_cast<std::size_t>(count)) << "keys the loader never reads";
    // The question "Msg2 + name + Msg3" needs the blank kept by the quotes.
    const std::string *msg2 = lookUp(english, tolvan::languageKey(tolvan::Text::OverigeSchermen_Msg2));
    ASSERT_NE(msg2, nullptr);
    EXPECT_EQ(msg2->back(), ' ');
}

// Spanish is 8-bit Western European text (Windows-1252), as the original files are:
// accented letters and the opening marks of questions are single bytes.
TEST(ShippedLanguageFiles, SpanishFileTranslatesEveryKeyIn8BitText)
{
    const Sections spanish = readLanguageFile(languageFolder() / "Español.lng");
    const Sections english = readLanguageFile(languageFolder() / "English.lng");
    const int count = static_cast<int>(tolvan::Text::Count);
    // Only bytes in this set may appear at or above 0x80.
    const std::string letters = "\xe1\xe9\xed\xf3\xfa\xf1\xfc\xc1\xc9\xcd\xd3\xda\xd1\xbf\xa1"; // áéíóúñüÁÉÍÓÚÑ¿¡
    int accented = 0;
    for (int i = 0; i < count; ++i) {
        const tolvan::LanguageKey &key = tolvan::languageKey(static_cast<tolvan::Text>(i));
        const std::string *value = lookUp(spanish, key);
        ASSERT_NE(value, nullptr) << key.section << "/" << key.key << " missing";
        EXPECT_FALSE(value->empty()) << key.section << "/" << key.key;
        if (std::string(key.section) == "Tab2" && std::string(key.key) == "Label18") // room for the limit box
            EXPECT_NE(value->find("                    %"), std::string::npos) << *value;
        for (const char c : *value) {
            const auto byte = static_cast<unsigned char>(c);
            // Bytes below 0x80 must be printable, so a tab or a stray CR fails.
            if (byte < 0x80) {
                EXPECT_GE(byte, 32) << key.section << "/" << key.key;
                continue;
            }
            // Each high byte is counted, so a file written without its accents fails the count
            // below.
            ++accented;
            EXPECT_NE(letters.find(c), std::string::npos)
                << key.section << "/" << key.key << " holds byte " << int(byte) << " that is no Spanish letter";
        }
    }
    EXPECT_GT(accented, 20) << "written with its accents";
    EXPECT_EQ(keyCount(spanish), static_cast<std::size_t>(count)) << "keys the loader never reads";
    // For these four sections, each key English has must also be in Spanish. The names are
    // lowered, as the reader stores them.
    for (const char *section : {"tab4", "overigeschermen", "schermmaakcol", "schermafbeelding"}) {
        // ASSERT comes first, since spanish.at would throw for a missing section.
        ASSERT_TRUE(spanish.count(section)) << section;
        for (const auto &[key, value] : english.at(section))
            EXPECT_TRUE(spanish.at(section).count(key)) << section << "/" << key;
    }
}

} // namespace
