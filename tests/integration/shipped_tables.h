#pragma once

#include "integration/staged_program.h"

#include <cstdio>

namespace tolvan {

// The shipped tables as a first run leaves them, without its marker: the starts of a test are
// ordinary ones (a first run always opens the window).
inline void useShippedTables(const StagedProgram &program)
{
    std::remove(program.file("firstrun.ini").c_str());
    std::rename(program.file("NEWcollecties.ini").c_str(), program.file("collecties.ini").c_str());
    std::rename(program.file("NEWimages.ini").c_str(), program.file("images.ini").c_str());
}

// The starter collection in order from its second picture; no automatic change, no online check,
// no processor-load pause; the window at 0,0, hidden in the tray where there is one.
inline constexpr const char *kOrderedQuietConfig =
    "[settings]\r\nupdatever=0\r\nupdatewal=0\r\ncpuload=100\r\nplaatsing=3\r\nwisseling=4\r\nvolgorde=2\r\n"
    "minimized=1\r\nimgnum=2512140010003\r\nimage=2\r\n[scherm]\r\nlinks=0\r\nboven=0\r\n[kalender]\r\ntoon=0\r\n";
inline constexpr const char *kOrderedFirstPicture = "2512140010003";

inline std::string currentPicture(const StagedProgram &program)
{
    return program.config().readString("settings", "imgnum", "");
}

} // namespace tolvan
