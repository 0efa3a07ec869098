#pragma once

#include "core/ini_file.h"
#include "core/loaded_files.h"
#include "core/settings_codecs.h"
#include "core/settings_keys.h"
#include "core/settings_model.h"
#include "core/settings_table.h"

#include <initializer_list>
#include <optional>
#include <utility>

namespace tolvan {

// The start-up reading of "config.ini", in the order in which start-up applies it. Each step
// reads the settings of its step in the settings table (settings_table.h).
namespace StartupSettings {
// Window position, placement, frequency, order, behaviour boxes, dual screen,
// owner, current picture.
void applyFirst(const IniFile &ini, SettingsModel &model);
// The stored language name.
std::string languageName(const IniFile &ini);
// Online check, processor load and calendar options. The week-start names must be
// in the model already.
void applyRemaining(const IniFile &ini, SettingsModel &model);
// The stored next change moment: "datum" and "tijd" of section "next".
void readNextMoment(const IniFile &ini, SettingsModel &model);
} // namespace StartupSettings

// The settings part of the full save into `ini`: every saved setting of the settings table,
// in its order. The window's place and size only with `window`.
void writeAllSettings(IniFile &ini, const SettingsModel &model, const std::optional<WindowGeometry> &window);

// A single writer's update of "config.ini": opens the file, writes its keys, saves it
// all at once. Writes nothing while the file has not been read (see LoadedFiles); false then.
// Throws IoError.
bool writeSettingsNow(const LoadedFiles &loaded, const std::string &configPath,
                      std::initializer_list<std::pair<SettingKey, std::string>> values);

} // namespace tolvan
