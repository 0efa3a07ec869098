#pragma once

#include "core/table.h"

#include <string>

namespace tolvan {

// What the scan of a linked folder is told.
struct FolderScanInput {
    std::string folder;  // the linked folder
    std::string number;  // the collection number, three digits
    std::string today;   // today's date as "yymmdd"
    std::string owner;   // source of every new picture (the "Collectie eigenaar" setting)
    bool collectionOn = true; // new pictures get state "1" when on, "3" when off
};

struct FolderScanResult {
    int added = 0;
    bool folderMissing = false; // the folder does not exist (or cannot be listed): nothing added
    bool exhausted = false;     // sequences 1 to 9997 were all taken: the scan ended there
    int skippedNames = 0;       // entries whose name holds ";" (it cannot be stored in a table line)
    int notFiles = 0;           // entries named as pictures that are no file: a folder, a named pipe,
                                // a socket, a device or a link that loops
    int leftOver = 0;           // picture entries not added because the sequences ran out
};

// The folder scan of a linked-folder collection (MakeList): every entry of the folder
// itself, in listing order, whose lower-cased extension is ".jpg", ".png" or ".bmp",
// gets a row appended to the images table (entries that are no file at all, such as a
// folder, a named pipe or a looping link, are counted and left out; nothing is opened):
// id today + number + the first free 4-digit
// sequence (1..9997), title = name less its last four characters, source = owner,
// file name = title + lower-cased extension, state "1"/"3". Taken ids are looked up in a
// set, so a folder of thousands of pictures takes well under a second.
FolderScanResult scanLinkedFolder(const FolderScanInput &input, Table &images);

// Appends `row` to the images table; the single empty row of an empty table is
// filled instead.
void appendImageRow(Table &images, Table::Row row);

} // namespace tolvan
