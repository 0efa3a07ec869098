/*
 * Reads the pop-up lines and links of the check file for one language word, falling back to the
 * user's language texts.
 */
#include "online/check_file.h"

namespace tolvan {

std::string checkLanguageWord(const std::string &interfaceLanguage)
{
    // An exact, case-sensitive match: "nederlands" gives "English".
    return interfaceLanguage == "Nederlands" ? "Nederlands" : "English";
}

namespace {

CheckLines readLines(const IniFile &file, const char *section, const std::string &word, const std::string &first,
                     const std::string &second, const std::string &link)
{
    // The keys are the word followed by "1", "2" and "Url", for example "English1", "English2" and
    // "EnglishUrl".
    return {file.readString(section, word + "1", first), file.readString(section, word + "2", second),
            file.readString(section, word + "Url", link)};
}

} // namespace

CheckFallbacks checkFallbacks(const LanguageTexts &texts)
{
    return {texts[Text::Pakketten_ControleNieuweVersie], texts[Text::Pakketten_ControleDownload],
            texts[Text::Pakketten_ControleNieuweAfbeeldingen], texts[Text::Pakketten_ControleNaarSite]};
}

CheckFileTexts readCheckFile(const IniFile &file, const std::string &languageWord, const std::string &siteAddress,
                             const CheckFallbacks &fallbacks)
{
    // Both sections share this link as fallback; siteAddress is taken to end in "/".
    const std::string link = siteAddress + "tolvan/";
    return {readLines(file, "tolvan", languageWord, fallbacks.version1, fallbacks.version2, link),
            readLines(file, "wallpapers", languageWord, fallbacks.pictures1, fallbacks.pictures2, link)};
}

} // namespace tolvan
