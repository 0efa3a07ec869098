// The check file reader: any downloaded text gives the pop-up's lines for both language
// words; each line is its fallback or a piece of the downloaded text.

#include "core/ini_file.h"
#include "online/check_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool fromTextOrFallback(const std::string &value, const std::string &text, const std::string &fallback)
{
    return value == fallback || text.find(value) != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const tolvan::IniFile file = tolvan::IniFile::fromText(text);
    const std::string site = "https://www.vorne-software.nl/";
    for (const char *language : {"Nederlands", "Deutsch"}) {
        const tolvan::CheckFileTexts texts = tolvan::readCheckFile(file, tolvan::checkLanguageWord(language), site);
        for (const tolvan::CheckLines *lines : {&texts.version, &texts.pictures}) {
            if (!fromTextOrFallback(lines->link, text, site + "tolvan/")
                || !fromTextOrFallback(lines->first, text, lines == &texts.version ? "Nieuwe versie" : "Nieuwe Afbeeldingen")
                || !fromTextOrFallback(lines->second, text, lines == &texts.version ? "Download" : "Ga naar site"))
                __builtin_trap(); // nothing is made up
        }
    }
    return 0;
}
