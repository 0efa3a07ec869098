#pragma once

#include "texts/message.h"

#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

// Names of the per-user association of ".tvp" files with `importer`.
namespace PackageAssociation {
inline constexpr const char *MimeType = "application/x-tolvan-package";
inline constexpr const char *MimeFileName = "tolvan-package.xml";        // under mime/packages/
inline constexpr const char *DesktopFileName = "tolvan-importer.desktop"; // under applications/
} // namespace PackageAssociation

// The shared-mime-info description of the package type: every "*.tvp" file.
std::string packageMimeInfoText();

// One argument of a desktop entry's Exec key, written so that it reaches the program
// unchanged: quoted, with '"', '`', '$' and '\' escaped inside the quotes, '%'
// doubled, and then the string escape of the value applied ('\' doubled).
std::string desktopExecArgument(std::string_view argument);

// Why `importerPath` cannot be written into a desktop entry, or nothing: it must be
// an absolute path without control characters.
std::optional<Message> importerPathProblem(std::string_view importerPath);

// The desktop entry that opens a package file with `importer`, its path as the one
// argument.
std::string importerDesktopEntryText(std::string_view importerPath);

} // namespace tolvan
