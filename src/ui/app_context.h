#pragma once

#include "core/language_texts.h"
#include "core/loaded_files.h"
#include "core/program_folder.h"
#include "core/settings_model.h"
#include "core/table.h"
#include "wallpaper/rotation_list.h"

#include <QFlags>
#include <QObject>

#include <string>

namespace tolvan {

// The parts of the program's data that announce their changes.
enum class DataPart : unsigned {
    Collections = 1,    // the collections table
    Images = 2,         // the images table
    Settings = 4,       // the settings' live copy
    CurrentPicture = 8, // the picture on the screen: its place, its id and its title
};
Q_DECLARE_FLAGS(DataParts, DataPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(DataParts)

// The program's data while it runs: the two tables (the single source of truth),
// the rotation list, the settings' live copy, the current picture, the language texts
// and the loading flag. Owned by the main window; the pages read and change it.
//
// Whoever changes the data says so with changed(). A command (a click, a drop, a message,
// a timer's change) opens a Command first: what it changed is announced once, by
// dataChanged(), when its outermost Command ends, so the lists, the counters and the save
// follow the command's result and its own steps keep their order.
class AppContext : public QObject {
    Q_OBJECT
public:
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
    LoadedFiles loaded;           // the data files read whole: only those are ever saved

    // One command; commands run inside one another announce their changes together.
    class Command {
    public:
        explicit Command(AppContext &data);
        ~Command();
        Command(const Command &) = delete;
        Command &operator=(const Command &) = delete;

    private:
        AppContext &data_;
    };
    [[nodiscard]] Command command() { return Command(*this); }

    // `parts` changed: announced when the running command ends, at once outside a command.
    void changed(DataParts parts);
    // The picture just made the wallpaper becomes the current one: its place in the rotation
    // list (Edit1) and its id (Edit5).
    void rememberShownPicture(const std::string &imageId);

signals:
    void dataChanged(tolvan::DataParts parts);

private:
    void announce();

    int commands_ = 0;
    DataParts pending_;
};

} // namespace tolvan
