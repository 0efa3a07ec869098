#pragma once

// The settings model as start-up makes it from a config.ini text, for the settings tests.

#include "core/ini_file.h"
#include "core/settings_file.h"

#include <string>
#include <vector>

namespace tolvan {

inline const std::vector<std::string> kWeekdays{"zondag", "maandag", "dinsdag", "woensdag",
                                                "donderdag", "vrijdag", "zaterdag"};

inline SettingsModel startFrom(const std::string &configText)
{
    const IniFile ini = IniFile::fromText(configText);
    SettingsModel model;
    model.calendar.weekdayNames = kWeekdays;
    StartupSettings::applyFirst(ini, model);
    model.language = StartupSettings::languageName(ini);
    StartupSettings::applyRemaining(ini, model);
    StartupSettings::readNextMoment(ini, model);
    return model;
}

} // namespace tolvan
