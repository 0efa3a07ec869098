/*
 * Keeps an INI file as its raw lines and answers each read or write by scanning them, so comments,
 * blank lines and unknown entries survive a save. A lookup finds the section line first, then a
 * key line up to the next section header. value() then drops blanks and one pair of matching
 * quotes and cuts the result to 2,047 characters. A write replaces or inserts a single line, and
 * save() joins all lines with CR LF in one atomic write.
 */
#include "core/ini_file.h"

#include "core/atomic_file.h"
#include "core/bounded_file.h"
#include "core/text_lines.h"

#include <charconv>
#include <limits>
#include <strings.h>

namespace tolvan {

namespace {

constexpr std::size_t kMaxValueLength = 2047;

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool equalIgnoringCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The section name of a "[name]" line, if it is one.
std::optional<std::string> sectionName(const std::string &line)
{
    // A line is a section when, after trimming, it starts with '[' and holds a ']'. Text after the
    // ']' is ignored, so "[ Main ] ;x" names "Main".
    const std::string clean = trimmed(line);
    if (clean.size() < 2 || clean.front() != '[')
        return std::nullopt;
    const auto close = clean.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return trimmed(clean.substr(1, close - 1));
}

std::optional<std::pair<std::string, std::string>> keyValue(const std::string &line)
{
    // Only the first '=' splits, so "a = b=c" gives key "a" and value "b=c".
    const auto equals = line.find('=');
    if (equals == std::string::npos)
        return std::nullopt;
    return std::make_pair(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
}

std::string unquoted(std::string value)
{
    // Quotes go only when both ends match: 'abc' becomes abc, and 'abc" stays as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    // The cut comes after unquoting, so the 2,047 characters are counted inside the quotes.
    if (value.size() > kMaxValueLength)
        value.resize(kMaxValueLength);
    return value;
}

} // namespace

IniFile IniFile::load(const std::string &path)
{
    return loadBounded(path, FileCap::Config);
}

IniFile IniFile::loadBounded(const std::string &path, std::size_t maxBytes)
{
    const auto bytes = readBoundedFile(path, maxBytes);
    return bytes ? fromText(*bytes) : IniFile();
}

IniFile IniFile::fromText(const std::string &text)
{
    IniFile file;
    file.lines_ = splitLines(text);
    return file;
}

std::optional<std::size_t> IniFile::findSection(const std::string &section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        // Only the first matching section is ever read or written, and later sections of the same
        // name are left alone.
        if (name && equalIgnoringCase(*name, section))
            return i;
    }
    return std::nullopt;
}

std::size_t IniFile::sectionEnd(std::size_t sectionLine) const
{
    std::size_t i = sectionLine + 1;
    // A section runs to the next header line or to the end of the file.
    while (i < lines_.size() && !sectionName(lines_[i]))
        ++i;
    return i;
}

std::optional<std::size_t> IniFile::findKey(std::size_t sectionLine, const std::string &key) const
{
    const std::size_t end = sectionEnd(sectionLine);
    for (std::size_t i = sectionLine + 1; i < end; ++i) {
        const auto pair = keyValue(lines_[i]);
        if (pair && equalIgnoringCase(pair->first, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::value(const std::string &section, const std::string &key) const
{
    const auto sectionLine = findSection(section);
    if (!sectionLine)
        return std::nullopt;
    const auto keyLine = findKey(*sectionLine, key);
    if (!keyLine)
        return std::nullopt;
    // keyValue succeeds here because findKey already matched this line.
    return unquoted(keyValue(lines_[*keyLine])->second);
}

std::string IniFile::readString(const std::string &section, const std::string &key, const std::string &fallback) const
{
    return value(section, key).value_or(fallback);
}

std::optional<int> IniFile::parseInteger(const std::string &text)
{
    std::string clean = trimmed(text);
    bool negative = false;
    // The sign is taken before the "0x" prefix, so "-0x10" gives -16.
    if (!clean.empty() && (clean.front() == '-' || clean.front() == '+')) {
        negative = clean.front() == '-';
        clean.erase(0, 1);
    }
    int base = 10;
    // The size check needs a digit after "0x", so a bare "0x" stays decimal and fails at the 'x'.
    if (clean.size() > 2 && clean[0] == '0' && (clean[1] == 'x' || clean[1] == 'X')) {
        base = 16;
        clean.erase(0, 2);
    }
    if (clean.empty())
        return std::nullopt;
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), magnitude, base);
    // Any character left after the digits fails the whole text, so "12abc" gives nothing.
    if (error != std::errc() || end != clean.data() + clean.size())
        return std::nullopt;
    const long long result = negative ? -magnitude : magnitude;
    // "0xFFFFFFFF" reads 4294967295 and becomes -1, and "0x80000000" gives the int minimum.
    if (base == 16 && !negative && result <= 0xFFFFFFFFLL && result > std::numeric_limits<int>::max())
        return static_cast<int>(static_cast<unsigned int>(result)); // hexadecimal wraps like a 32-bit word
    // A decimal outside int, or a negative hex beyond it, gives nothing, and readInteger then
    // falls back.
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(result);
}

int IniFile::readInteger(const std::string &section, const std::string &key, int fallback) const
{
    const auto text = value(section, key);
    if (!text)
        return fallback;
    return parseInteger(*text).value_or(fallback);
}

void IniFile::writeString(const std::string &section, const std::string &key, const std::string &value)
{
    // The key and value are written without blanks or quotes, so a value with quotes at both ends
    // reads back without them.
    const std::string line = key + "=" + value;
    const auto sectionLine = findSection(section);
    if (!sectionLine) {
        // A new section goes at the end, after one blank line unless the last line is already
        // blank.
        if (!lines_.empty() && !trimmed(lines_.back()).empty())
            lines_.emplace_back();
        lines_.push_back("[" + section + "]");
        lines_.push_back(line);
        return;
    }
    if (const auto keyLine = findKey(*sectionLine, key)) {
        lines_[*keyLine] = line;
        return;
    }
    // After the section's last non-blank line.
    std::size_t insertAt = sectionEnd(*sectionLine);
    // A new key lands after the section's last non-blank line, so the blank lines before the next
    // header stay below it.
    while (insertAt > *sectionLine + 1 && trimmed(lines_[insertAt - 1]).empty())
        --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
}

void IniFile::writeInteger(const std::string &section, const std::string &key, int value)
{
    writeString(section, key, std::to_string(value));
}

std::string IniFile::text() const
{
    std::string out;
    for (const auto &line : lines_) {
        out += line;
        // Every line gets CR LF, the last one too, so the text always ends with a line break.
        out += "\r\n";
    }
    return out;
}

void IniFile::save(const std::string &path) const
{
    writeFileAtomically(path, text());
}

} // namespace tolvan
