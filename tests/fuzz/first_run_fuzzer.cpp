// The first-run merge of shipped tables into the user's tables, all four of any content.

#include "fuzz_folder.h"

#include "core/first_run.h"
#include "core/program_folder.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const tolvan::fuzz::FuzzFolder folder;
    folder.clear();
    const auto parts = tolvan::fuzz::splitInput(data, size, 4);
    folder.write("collecties.ini", parts[0]);
    folder.write("images.ini", parts[1]);
    folder.write("NEWcollecties.ini", parts[2]);
    folder.write("NEWimages.ini", parts[3]);
    folder.write("firstrun.ini", "");
    try {
        tolvan::FirstRun(tolvan::ProgramFolder(folder.root()));
    } catch (const std::exception &) {
    }
    return 0;
}
