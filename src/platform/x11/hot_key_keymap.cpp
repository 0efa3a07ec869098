/*
 * Finds the key code that carries a key symbol, and the modifier bit of the key that carries it,
 * by asking the X server over xcb for its keyboard and modifier mappings. KeyboardMap holds the
 * key symbols of every key code in one reply, keysyms_per_keycode entries per key code.
 * modifierMaskOfKeySym checks the key codes of each modifier row against that table. Nothing is
 * cached, so each call costs one or two round trips.
 */
#include "platform/x11/hot_key_keymap.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace tolvan {

namespace {

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};

template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// The key symbols of every key code, fetched in one request.
struct KeyboardMap {
    Reply<xcb_get_keyboard_mapping_reply_t> reply;
    int firstKeycode = 0;

    explicit KeyboardMap(xcb_connection_t *connection)
    {
        const xcb_setup_t *setup = xcb_get_setup(connection);
        firstKeycode = setup->min_keycode;
        // Inclusive range: with min_keycode 8 and max_keycode 255 this asks for 248 key codes.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        reply.reset(xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
            nullptr));
    }

    // The lowest key code that carries the key symbol at any level.
    std::optional<std::uint8_t> keycodeOf(std::uint32_t keySym) const
    {
        if (!reply || reply->keysyms_per_keycode == 0)
            return std::nullopt;
        const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
        const int total = xcb_get_keyboard_mapping_keysyms_length(reply.get());
        for (int index = 0; index < total; ++index) {
            if (symbols[index] == keySym)
                return static_cast<std::uint8_t>(firstKeycode + index / reply->keysyms_per_keycode);
        }
        return std::nullopt;
    }

    bool carries(std::uint8_t keycode, std::uint32_t keySym) const
    {
        if (!reply || keycode < firstKeycode)
            return false;
        const int perKeycode = reply->keysyms_per_keycode;
        const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
        const int total = xcb_get_keyboard_mapping_keysyms_length(reply.get());
        for (int level = 0; level < perKeycode; ++level) {
            // The key code's row times the row width, plus the level; the index check keeps a
            // short reply from being read past its end.
            const int index = (keycode - firstKeycode) * perKeycode + level;
            if (index < total && symbols[index] == keySym)
                return true;
        }
        return false;
    }
};

} // namespace

std::optional<std::uint8_t> keycodeOfKeySym(xcb_connection_t *connection, std::uint32_t keySym)
{
    return KeyboardMap(connection).keycodeOf(keySym);
}

std::uint16_t modifierMaskOfKeySym(xcb_connection_t *connection, std::uint32_t keySym)
{
    const Reply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!modifiers)
        return 0;
    const KeyboardMap map(connection);
    const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const int perModifier = modifiers->keycodes_per_modifier;
    // Eight rows in X order (Shift, Lock, Control, Mod1 to Mod5), and the first match wins, so a
    // symbol found under Mod2 gives 1 << 4.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int k = 0; k < perModifier; ++k) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + k];
            if (keycode != 0 && map.carries(keycode, keySym))
                return static_cast<std::uint16_t>(1u << modifier);
        }
    }
    return 0;
}

} // namespace tolvan
