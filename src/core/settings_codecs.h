#pragma once

#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "core/settings_model.h"

#include <optional>
#include <string>

namespace tolvan {

// The encodings of "config.ini" that are more than a text, a number or a flag.

// The change unit ("wisseling": 1 minutes, 2 hours, 3 days, 4 not automatic) with its
// frequency ("frequentie"), which goes to the up-down of that unit, clamped to its range. An
// unknown unit leaves the model as it is. Written: the unit's number and its up-down's position
// (15 when not automatic).
void readUnitAndFrequency(const IniFile &ini, const SettingKey &unitKey, SettingsModel &model);
void writeUnit(IniFile &ini, const SettingKey &key, const SettingsModel &model);
void writeFrequency(IniFile &ini, const SettingKey &key, const SettingsModel &model);

// The index of the current picture ("image"): a number, kept as its text in Edit1; written as
// 0 when Edit1 is no number.
void readImageIndex(const IniFile &ini, const SettingKey &key, SettingsModel &model);
void writeImageIndex(IniFile &ini, const SettingKey &key, const SettingsModel &model);

// The first day of the calendar's week ("dag"): the item number (from 1) of the week-start
// box, whose item names must be in the model. A number of no item empties the box's text; a
// text that is no item is not written.
void readWeekStart(const IniFile &ini, const SettingKey &key, SettingsModel &model);
void writeWeekStart(IniFile &ini, const SettingKey &key, const SettingsModel &model);

// The week-start item number (from 1) of the box's text, if it is one of its items.
std::optional<int> weekStartItem(const CalendarChoices &calendar);

// A setting's number, or its default when the stored text is no number.
int readSettingNumber(const IniFile &ini, const SettingKey &key);

} // namespace tolvan
