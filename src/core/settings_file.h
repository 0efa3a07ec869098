#pragma once

#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "core/settings_model.h"

#include <initializer_list>
#include <optional>
#include <utility>

namespace tolvan {

// The start-up reading of "config.ini", in the order in which start-up applies it.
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

// The main window's position and client size; only given when its state is normal.
struct WindowGeometry {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// The settings part of the full save, in its order, into `ini`.
void writeAllSettings(IniFile &ini, const SettingsModel &model, const std::optional<WindowGeometry> &window);

// The week-start item number (from 1) of the box's text, if it is one of its items.
std::optional<int> weekStartItem(const CalendarChoices &calendar);

} // namespace tolvan

namespace tolvan {

// A single writer's update of "config.ini": opens the file, writes its keys, saves it
// all at once. Throws IoError.
void writeSettingsNow(const std::string &configPath,
                      std::initializer_list<std::pair<SettingKey, std::string>> values);

} // namespace tolvan
