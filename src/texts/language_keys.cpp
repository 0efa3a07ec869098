/*
 * Builds the key table from the same list as the Text enum, so entry i belongs to enum value i.
 */
#include "texts/language_keys.h"

#include <array>

namespace tolvan {

namespace {

constexpr std::array<LanguageKey, static_cast<int>(Text::Count)> kKeys{{
#define TOLVAN_TEXT(id, section, key, dutch) {section, key, dutch},
#include "texts/keys/all.def"
#undef TOLVAN_TEXT
}};

} // namespace

const LanguageKey &languageKey(Text text)
{
    return kKeys[static_cast<std::size_t>(text)];
}

} // namespace tolvan
