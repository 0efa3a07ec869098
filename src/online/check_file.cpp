#include "online/check_file.h"

namespace tolvan {

std::string checkLanguageWord(const std::string &interfaceLanguage)
{
    return interfaceLanguage == "Nederlands" ? "Nederlands" : "English";
}

namespace {

CheckLines readLines(const IniFile &file, const char *section, const std::string &word, const char *first,
                     const char *second, const std::string &link)
{
    return {file.readString(section, word + "1", first), file.readString(section, word + "2", second),
            file.readString(section, word + "Url", link)};
}

} // namespace

CheckFileTexts readCheckFile(const IniFile &file, const std::string &languageWord, const std::string &siteAddress)
{
    const std::string link = siteAddress + "tolvan/";
    return {readLines(file, "tolvan", languageWord, "Nieuwe versie", "Download", link),
            readLines(file, "wallpapers", languageWord, "Nieuwe Afbeeldingen", "Ga naar site", link)};
}

} // namespace tolvan
