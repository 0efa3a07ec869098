#pragma once

#include "core/program_folder.h"

namespace tolvan {

// Merges the shipped tables ("NEWcollecties.ini", "NEWimages.ini") into the user's
// tables once after an installation or update, then removes the new files and the
// "firstrun.ini" marker. Works on the files only; each table is read whole within
// FileCap::Table. Throws IoError (also for a table that is no regular file or is
// larger); the marker then stays so the merge runs again at the next start.
void FirstRun(const ProgramFolder &folder);

} // namespace tolvan
