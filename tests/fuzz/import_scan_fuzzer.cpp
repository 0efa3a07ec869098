// The import scan over one package file of any content, with tables of any content: it
// imports, refuses or reports, never faults.

#include "fuzz_folder.h"

#include "core/program_folder.h"
#include "core/table.h"
#include "core/table_files.h"
#include "packages/package_import.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const tolvan::fuzz::FuzzFolder folder;
    folder.clear({"import", "images"});
    // Part 1 is the package; parts 2 and 3 the collections and images tables.
    const auto parts = tolvan::fuzz::splitInput(data, size, 3);
    folder.write("import/a.tvp", parts[0]);
    folder.write("collecties.ini", parts[1]);
    folder.write("images.ini", parts[2]);
    const tolvan::ProgramFolder program(folder.root());
    tolvan::Table collections = tolvan::makeCollectionsTable();
    tolvan::Table images = tolvan::makeImagesTable();
    try {
        tolvan::loadTables(program, collections, images);
        tolvan::importPackages(program, collections, images);
    } catch (const std::exception &) {
        // A file error is reported to the user.
    }
    return 0;
}
