/*
 * Converts a key's built-in Dutch text into a displayable QString.
 */
#include "ui/built_in_text.h"

#include "texts/text_codec.h"

namespace tolvan {

QString builtInText(Text key)
{
    return displayText(languageKey(key).dutch);
}

} // namespace tolvan
