#pragma once

#include "texts/message.h"

#include <string>
#include <vector>

namespace tolvan {

// What registering the association did.
struct AssociationResult {
    bool ok = true;                    // every step succeeded
    bool changed = false;              // a file was written or the default was set
    std::vector<Message> problems;     // what went wrong in the steps that failed
};

// Makes `importer` the program that opens ".tvp" files for the current user (the
// "rgister ext" button): the package type "*.tvp" in
// $XDG_DATA_HOME/mime/packages (then update-mime-database), a desktop entry in
// $XDG_DATA_HOME/applications that runs `importerPath` with the file's path, and
// that entry as the type's default (xdg-mime default). XDG_DATA_HOME defaults to
// $HOME/.local/share. Files are rewritten and tools run only where something differs,
// so running it again changes nothing. Needs no administrator rights. A file in the
// way that is no regular file or is larger than FileCap::DesktopFile is a problem.
AssociationResult registerPackageAssociation(const std::string &importerPath);

} // namespace tolvan
