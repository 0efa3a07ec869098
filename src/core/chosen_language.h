#pragma once

#include "core/language_texts.h"
#include "core/program_folder.h"

namespace tolvan {

// The language chosen on the settings page, for what the program prints before it has a
// window: the language file that config.ini names, or the Dutch texts when there is none or
// config.ini cannot be read.
LanguageTexts chosenLanguage(const ProgramFolder &folder);

} // namespace tolvan
