#pragma once

#include "core/settings_keys.h"
#include "core/settings_model.h"

#include <climits>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tolvan {

class IniFile;

// The main window's position and client size; only given when its state is normal.
struct WindowGeometry {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// Where a setting's value lives in the model: a pair of accessors, made by modelField().
template <typename Value>
struct ModelField {
    Value (*get)(const SettingsModel &);
    void (*set)(SettingsModel &, Value);
};

// The accessors of the member reached from the model through the member pointers of Path
// (one, or two for a member of the calendar's choices), seen as a Value (an enum as int).
template <typename Value, auto... Path>
constexpr ModelField<Value> modelField()
{
    return {[](const SettingsModel &model) { return static_cast<Value>((model .* ... .* Path)); },
            [](SettingsModel &model, Value value) {
                auto &member = (model .* ... .* Path);
                member = static_cast<std::remove_reference_t<decltype(member)>>(std::move(value));
            }};
}

// The text as it stands in the file.
struct TextSetting {
    ModelField<std::string> field;
};

// What reading does with a number outside the bounds.
enum class OutOfBounds {
    Clamp,       // clamps it, as the up-down control does
    KeepCurrent, // leaves the model's value as it is
};

// A whole number (decimal or "0x" hexadecimal); anything else reads as the default.
struct NumberSetting {
    ModelField<int> field;
    UpDownRange bounds{INT_MIN, INT_MAX};
    OutOfBounds outside = OutOfBounds::Clamp;
};

// How an on/off setting is recognised when it is read.
enum class FlagReading {
    AnythingButOff, // on unless the text is the off text
    OnlyOn,         // on only when the text is the on text
    NumberIsOn,     // on when the number is the on number
    OnOrOffNumber,  // the on or the off number; any other leaves the model's value as it is
};

// An on/off value, written as one of two texts.
struct FlagSetting {
    ModelField<bool> field;
    const char *on;
    const char *off;
    FlagReading reading;
};

// A part of the window's place and size. Written from the window, and only while it is in
// its normal state; the position is read into the model (readInto), the size is not read.
struct WindowSetting {
    int WindowGeometry::*part;
    int SettingsModel::*readInto = nullptr;
};

// A setting with an encoding of its own (settings_codecs.h). Without read, another entry's
// codec reads it together with its own key.
struct CodecSetting {
    void (*read)(const IniFile &, const SettingKey &, SettingsModel &);
    void (*write)(IniFile &, const SettingKey &, const SettingsModel &);
};

using SettingValue = std::variant<TextSetting, NumberSetting, FlagSetting, WindowSetting, CodecSetting>;

// The step of the start-up reading (StartupSettings) that reads a setting.
enum class ReadStep {
    First,      // StartupSettings::applyFirst
    Language,   // StartupSettings::languageName
    Remaining,  // StartupSettings::applyRemaining
    NextMoment, // StartupSettings::readNextMoment
    NotRead,
};

// One setting of "config.ini": its section, key and default (SettingKey), its type and bounds
// and where its value lives (value), when start-up reads it and whether the full save writes it.
struct SettingEntry {
    SettingKey key;
    ReadStep step;
    bool saved;
    SettingValue value;
};

// Every setting of the model, in the order in which the full save writes them.
std::span<const SettingEntry> settingsTable();

} // namespace tolvan
