#include "core/chosen_language.h"

#include "core/ini_file.h"
#include "core/settings_keys.h"

namespace tolvan {

LanguageTexts chosenLanguage(const ProgramFolder &folder)
{
    std::optional<std::string> name;
    try {
        name = IniFile::load(folder.path(FileName::Config)).value(Setting::Language.section, Setting::Language.key);
    } catch (const std::exception &) {
        // Unreadable: only a start reports that, with the window's words.
    }
    if (!name)
        return LanguageTexts();
    return LanguageTexts::load(folder.path(*name + ".lng"));
}

} // namespace tolvan
