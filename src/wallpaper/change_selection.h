#pragma once

#include "core/table.h"
#include "wallpaper/random_generator.h"
#include "wallpaper/rotation_list.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tolvan {

// "Willekeurig" (RadioButton14) or "Op Volgorde" (RadioButton5).
enum class ChangeOrder { Random, Sequential };

// The choices of the settings page that steer the selection.
struct SelectionSettings {
    ChangeOrder order = ChangeOrder::Random;
    int monitorCount = 1;
    bool differentOnSecond = true; // "Verschillende" (RadioButton9) rather than "2 x dezelfde"
};

// The load gate: the first three characters of the average-load label (Label24) as
// an integer; text that does not read as a number counts as load 0.
int loadFromLabel(const std::string &label);
// The highest limit (UpDown4's maximum).
inline constexpr int MaxLoadLimit = 100;
// True when the load has reached the limit (the position of UpDown4): the change
// command then ends at once. The limit 100 never stops a change.
bool loadStopsChange(const std::string &label, int limit);

// The stored index of the picture shown last (Edit1) as an integer; nothing when the
// text is not a whole number.
std::optional<int> parseIndexText(const std::string &text);

// Random choice: draws k below the images table's row count, then k + 1 times below
// the rotation list's row count, and keeps the last draw.
int chooseRandomIndex(RandomGenerator &generator, int imagesRowCount, int rotationCount);

// Sequential choice from the last index: a step of two when the second monitor
// gets a different picture, else one; back to 0 past the end of the list.
int chooseSequentialIndex(int lastIndex, int rotationCount, bool stepOfTwo);

enum class SelectionOutcome {
    Chosen,          // index and id name the next picture
    LoadTooHigh,     // the load gate stopped the command
    NothingToChoose, // no picture is in state "1"
    InvalidIndex,    // the stored index is not a whole number (sequential order)
};

struct Selection {
    SelectionOutcome outcome = SelectionOutcome::NothingToChoose;
    int index = 0;
    std::string id;
};

struct SelectionInput {
    std::string loadLabel;   // caption of Label24
    int loadLimit = 90;      // position of UpDown4
    std::string lastIndex;   // Edit1
    SelectionSettings settings;
};

// Steps 1 to 4 of the change command: the load gate, the rebuild of the rotation
// list, the choice of the index and its id. Nothing else changes; the caller stores
// index and id (Edit1, Edit5) once the wallpaper has been applied.
Selection selectNextPicture(const SelectionInput &input, const Table &images, RotationList &rotation,
                            RandomGenerator &generator);

} // namespace tolvan
