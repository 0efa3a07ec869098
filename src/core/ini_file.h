#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tolvan {

// An INI file read and written with this program's profile-string rules:
// section and key names match without regard to case, the first match
// wins, blanks around keys and values are dropped, a value wholly enclosed in
// double or single quotes loses them, values are read up to 2,047 characters.
// A write changes only the line of its key (or adds it) and keeps every other line.
class IniFile {
public:
    IniFile() = default;

    // Loads the program's "config.ini": a regular file of at most FileCap::Config. A
    // missing file is an empty one; throws IoError for a file that is no regular file
    // (a named pipe is refused at once), is larger, or cannot be read.
    static IniFile load(const std::string &path);
    // Loads a file that others may fill: a regular file of at most `maxBytes`
    // (readBoundedFile). A missing file is an empty one; throws IoError for a file
    // that is no regular file, is larger, or cannot be read.
    static IniFile loadBounded(const std::string &path, std::size_t maxBytes);
    static IniFile fromText(const std::string &text);

    std::optional<std::string> value(const std::string &section, const std::string &key) const;
    std::string readString(const std::string &section, const std::string &key, const std::string &fallback) const;
    // Decimal or "0x" hexadecimal; anything else gives the fallback.
    int readInteger(const std::string &section, const std::string &key, int fallback) const;

    void writeString(const std::string &section, const std::string &key, const std::string &value);
    void writeInteger(const std::string &section, const std::string &key, int value);

    // The text of the file, lines ending in CR LF.
    std::string text() const;
    // Writes the whole file at once: the old content or the new, never a mix. Throws IoError.
    void save(const std::string &path) const;

    // Integer text rule shared with other readers: optional sign, decimal or "0x" hex.
    static std::optional<int> parseInteger(const std::string &text);

private:
    std::optional<std::size_t> findSection(const std::string &section) const;
    std::optional<std::size_t> findKey(std::size_t sectionLine, const std::string &key) const;
    std::size_t sectionEnd(std::size_t sectionLine) const;

    std::vector<std::string> lines_;
};

} // namespace tolvan
