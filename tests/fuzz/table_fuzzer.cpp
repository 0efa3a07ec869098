// The table reader: "collecties.ini" and "images.ini" of any content load into the two
// tables, and a save writes them back to be read as the same tables.

#include "fuzz_folder.h"

#include "core/program_folder.h"
#include "core/table.h"
#include "core/table_files.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const tolvan::fuzz::FuzzFolder folder;
    folder.clear();
    const auto parts = tolvan::fuzz::splitInput(data, size, 2);
    folder.write("collecties.ini", parts[0]);
    folder.write("images.ini", parts[1]);
    const tolvan::ProgramFolder program(folder.root());
    tolvan::Table collections = tolvan::makeCollectionsTable();
    tolvan::Table images = tolvan::makeImagesTable();
    try {
        tolvan::loadTables(program, collections, images);
        tolvan::saveTables(program, collections, images);
    } catch (const std::exception &) {
        return 0;
    }
    tolvan::Table collectionsAgain = tolvan::makeCollectionsTable();
    tolvan::Table imagesAgain = tolvan::makeImagesTable();
    tolvan::loadTables(program, collectionsAgain, imagesAgain);
    if (!(tolvan::tableFileText(collectionsAgain, tolvan::CollectionColumn::Stored)
          == tolvan::tableFileText(collections, tolvan::CollectionColumn::Stored)))
        __builtin_trap(); // what was saved reads back as the same table
    return 0;
}
