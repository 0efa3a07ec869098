#pragma once

#include "core/program_folder.h"
#include "core/table.h"
#include "texts/message.h"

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
    // ended at that package, which stays in the import folder; `failure` says what
    // went wrong and the steps after the scan do not run.
    bool completed = true;
    std::optional<Message> failure;

    // Packages that could not be removed (their path and the system's error number),
    // in the order they occurred.
    std::vector<Message> deletionErrors;

    // Packages refused and removed without a picture or rows, each with its reason.
    std::vector<Message> refusals;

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
