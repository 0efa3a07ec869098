#pragma once

#include "core/language_texts.h"
#include "core/program_folder.h"
#include "core/settings_model.h"
#include "core/table.h"
#include "wallpaper/rotation_list.h"

namespace tolvan {

// The program's data while it runs: the two tables (the single source of truth),
// the rotation list, the settings' live copy, the language texts and the loading
// flag. Owned by the main window; the pages read and change it.
struct AppContext {
    explicit AppContext(ProgramFolder programFolder) : folder(std::move(programFolder)) {}

    ProgramFolder folder;
    Table collections = makeCollectionsTable(); // StringGrid1
    Table images = makeImagesTable();           // StrGrImages
    RotationList StringGrid3;                   // rotation list: image ids in state "1"
    SettingsModel settings;
    LanguageTexts texts;
    std::string versionText;      // Label21
    std::string currentTitle;     // Label12
    bool loading = false;         // set while start-up applies the stored settings
};

} // namespace tolvan
