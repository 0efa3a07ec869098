#pragma once

#include <cstdint>
#include <optional>

// xcb's own declaration, so that this header does not bring xcb's headers along.
typedef struct xcb_connection_t xcb_connection_t;

namespace tolvan {

// Key symbols used by the hot key (X11 keysymdef values).
inline constexpr std::uint32_t KeySymLetterA = 0x0061;
inline constexpr std::uint32_t KeySymNumLock = 0xff7f;

// The lowest key code whose keyboard mapping holds this key symbol at any level.
std::optional<std::uint8_t> keycodeOfKeySym(xcb_connection_t *connection, std::uint32_t keySym);

// The modifier bit (Mod1 to Mod5, Lock, ...) set by the key with this key symbol; 0 when
// no such key is a modifier.
std::uint16_t modifierMaskOfKeySym(xcb_connection_t *connection, std::uint32_t keySym);

} // namespace tolvan
