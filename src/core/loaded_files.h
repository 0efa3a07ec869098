#pragma once

namespace tolvan {

// Which of the program folder's own data files were read whole. A file is written only once
// its load succeeded: a file that was not read yet (a quit request during start-up) or could
// not be read (a named pipe, a folder, over its cap, unreadable) is never written over from
// what the program holds in memory, which is then empty or partial.
struct LoadedFiles {
    bool tables = false;   // "collecties.ini" and "images.ini": their rows refer to each other
    bool settings = false; // "config.ini"
    bool addons = false;   // "Addon.ini"
};

} // namespace tolvan
