#pragma once

#include "texts/message.h"

#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

// True for a name the import scan visits: it ends in ".tvp" in any letter case.
bool isPackageFileName(std::string_view name);

// The name under which a package found in the import folder is opened. `importer`
// names its copies after at most 13 characters of the opened file plus ".tvp"
// (17 characters at most): a found name of 17 characters is taken as its first 13
// characters plus ".tvp", a shorter one as found. A longer name cannot come from
// `importer` and is opened as found, so that it never blocks later scans.
std::string packageNameToOpen(const std::string &foundName);

// The image id names the picture file "images/<id>.jpg". Returns the reason why `id`
// cannot be used, or nothing when it can: it must have 9 to 31 characters, each a
// letter, a digit, "-" or "_".
std::optional<Message> imageIdProblem(std::string_view id);

// The collection number of a package picture: "0" and characters 8 and 9 of its id.
// The id must have at least 9 characters.
std::string packageCollectionNumber(std::string_view id);

// `text` with every control character shown as "?", for a message box.
std::string printableForMessage(std::string_view text);

} // namespace tolvan
