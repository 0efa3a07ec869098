#pragma once

#include "core/ini_file.h"

#include <string>

namespace tolvan {

// The word that starts the keys of the check file: "Nederlands" for the interface
// language "Nederlands", "English" for every other one.
std::string checkLanguageWord(const std::string &interfaceLanguage);

// Two lines of the pop-up and the link they open.
struct CheckLines {
    std::string first;
    std::string second;
    std::string link;
    bool operator==(const CheckLines &) const = default;
};

// What the check file announces: a new version (section "tolvan") and new pictures
// (section "wallpapers").
struct CheckFileTexts {
    CheckLines version;
    CheckLines pictures;
};

// The texts of the check file for one language word. A missing key, a missing
// section or a file that is no INI file at all gives the fixed fallbacks; both
// links then lead to the site address followed by "tolvan/".
CheckFileTexts readCheckFile(const IniFile &file, const std::string &languageWord, const std::string &siteAddress);

} // namespace tolvan
