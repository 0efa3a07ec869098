#pragma once

#include "core/program_folder.h"
#include "core/table.h"

namespace tolvan {

// Marks the pictures whose file is gone ("0" becomes "4", "1" becomes "5") and
// clears the mark of those found again ("4" becomes "0", "5" becomes "1"). Pictures
// of switched-off collections ("2", "3") are left alone. Returns true when a state
// changed.
bool markMissingImageStates(const ProgramFolder &folder, const Table &collections, Table &images);

} // namespace tolvan
