#pragma once

// The keys of the language files. Each has its section, key and Dutch default in one of the
// lists under keys/, one list a subject; the enum and the table are made from the same lists.
//
// Dutch defaults are the bytes of Nederlands.lng: 8-bit Windows-1252, so a letter like "ï" is
// written "\xef" (end the literal after it: "ge\xef" "nstalleerd"). Texts with values take them
// by position, %1 to %9, so that a translation may put them in another order.

namespace tolvan {

enum class Text {
#ifndef Q_MOC_RUN // moc reads no included lists, and needs none of the keys
#define TOLVAN_TEXT(id, section, key, dutch) id,
#include "texts/keys/all.def"
#undef TOLVAN_TEXT
#endif
    Count
};

struct LanguageKey {
    const char *section;
    const char *key;
    const char *dutch; // built-in default
};

// One entry a Text, in enum order.
const LanguageKey &languageKey(Text text);

} // namespace tolvan
