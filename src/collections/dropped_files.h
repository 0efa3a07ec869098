#pragma once

#include "core/program_folder.h"
#include "core/table.h"

#include <string>
#include <vector>

namespace tolvan {

// What a drop is told: the files in the drop's order and the current collection.
struct DropInput {
    std::vector<std::string> files; // local paths, as dropped
    std::string number;             // the current collection's number
    std::string today;              // today's date as "yymmdd"
    std::string owner;              // source of every new picture
};

struct DropResult {
    bool refusedCollection = false; // not an own drag-and-drop collection (below 901): nothing taken
    int refusedTypes = 0;           // files of another type (one message each)
    std::vector<std::string> unstorableNames; // names holding ";": skipped
    std::vector<std::string> unreadable;      // folders, missing or unreadable files, failed copies: skipped
    int added = 0;
    bool exhausted = false;         // sequences 1 to 9997 were all taken: the drop ended there
};

// Adds dropped files to drag-and-drop collection `number`: each ".jpg", ".png" or ".bmp"
// file is copied to "images/<id><lower-cased extension>" and a row is appended (title =
// file name less its last four characters, source = owner, empty file name, state "1").
// The id is today + number + the first 4-digit sequence for which "images" holds no
// stored file with any of the three extensions (found without regard to case) and no
// images row has that id. Throws CollectionNumberError when the number is not a whole
// number.
DropResult addDroppedFiles(const ProgramFolder &folder, const DropInput &input, Table &images);

} // namespace tolvan
