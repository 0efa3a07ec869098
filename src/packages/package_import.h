#pragma once

#include "core/program_folder.h"
#include "core/table.h"

#include <optional>
#include <string>
#include <vector>

namespace tolvan {

// What one import scan did, for the window that runs it and shows its messages.
struct PackageImportResult {
    // The image ids that became pictures and rows, in the order of the scan.
    std::vector<std::string> importedIds;

    // The image id and title of the last package read, imported or duplicate; the
    // picture that "Download instellen als achtergrond" shows. Refused packages are
    // not remembered.
    std::optional<std::string> lastImageId;
    std::string lastTitle;

    // No package of the scan was a duplicate (also when none was found).
    bool noDuplicate = true;

    // False when a package or picture file could not be read or written: the scan
    // ended at that package, which stays in the import folder; `failure` holds the
    // message and the steps after the scan do not run.
    bool completed = true;
    std::string failure;

    // Packages that could not be removed: "<path> verwijderen niet gelukt (read
    // only?), error=<number>", in the order they occurred.
    std::vector<std::string> deletionErrors;

    // Packages refused and removed without a picture or rows, each with a Dutch reason.
    std::vector<std::string> refusals;

    // The tables and settings are to be saved after the scan.
    bool saveDue() const { return completed && noDuplicate; }
};

// The import scan: every package in the import folder becomes "images/<id>.jpg",
// an images-table row and, for a new collection, a collections-table row, and is
// removed from the import folder. Duplicates (an id already in the images table) are
// removed without being imported. The steps after the scan (the collection list's
// click handler, the save, the download as wallpaper) are the caller's.
PackageImportResult importPackages(const ProgramFolder &folder, Table &collections, Table &images);

} // namespace tolvan
