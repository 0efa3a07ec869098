#pragma once

#include "core/program_folder.h"
#include "core/table.h"

namespace tolvan {

// Loads "collecties.ini" and "images.ini" into the two tables (the hidden
// "Ini files lezen" button). Throws IoError when a file exists but is no regular file,
// is larger than FileCap::Table, or cannot be read.
void loadTables(const ProgramFolder &folder, Table &collections, Table &images);

// The line format of the table files: every column followed by ";", CR LF.
std::string tableFileText(const Table &table, int storedColumns);

// Saves both tables: "BUcollecties.ini" and "BUimages.ini" are written and flushed
// to disk, then each replaces its table in one step. A failure leaves every table
// file that was not yet replaced complete, and throws IoError.
void saveTables(const ProgramFolder &folder, const Table &collections, const Table &images);

} // namespace tolvan
