#pragma once

#include "core/ini_file.h"
#include "core/language_texts.h"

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

// The lines shown where the check file has none, in the user's language (the bytes of its
// language file).
struct CheckFallbacks {
    std::string version1;
    std::string version2;
    std::string pictures1;
    std::string pictures2;
};
CheckFallbacks checkFallbacks(const LanguageTexts &texts);

// The texts of the check file for one language word. A missing key, a missing
// section or a file that is no INI file at all gives the fallbacks (Dutch unless
// given); both links then lead to the site address followed by "tolvan/".
CheckFileTexts readCheckFile(const IniFile &file, const std::string &languageWord, const std::string &siteAddress,
                             const CheckFallbacks &fallbacks = checkFallbacks(LanguageTexts()));

} // namespace tolvan
