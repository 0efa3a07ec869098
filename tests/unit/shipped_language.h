#pragma once

// The language files that ship with the program, for tests that check what a user of each
// language reads.

#include "core/language_texts.h"

#include <string>

namespace tolvan {

// "Nederlands", "English" or "Español": the texts of assets/lang/<name>.lng.
inline LanguageTexts shippedLanguage(const std::string &name)
{
    return LanguageTexts::load(std::string(TOLVAN_SOURCE_DIR) + "/assets/lang/" + name + ".lng");
}

inline constexpr const char *kShippedLanguages[] = {"Nederlands", "English", "Espa\xc3\xb1ol"};

} // namespace tolvan
