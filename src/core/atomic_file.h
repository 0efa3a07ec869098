#pragma once

#include <string>
#include <string_view>

namespace tolvan {

// Writes `bytes` to `temporaryPath`, flushes them to disk and closes the file.
// Throws IoError; a failure removes the half-written temporary file.
void writeDurably(const std::string &temporaryPath, std::string_view bytes);

// Renames a durable temporary file over `path` in one step and flushes the folder.
void replaceWith(const std::string &temporaryPath, const std::string &path);

// All or nothing: the file holds either its old content or `bytes`, even after a
// crash. The temporary file is `path` + ".tmp" unless one is named.
void writeFileAtomically(const std::string &path, std::string_view bytes,
                         const std::string &temporaryPath = {});

} // namespace tolvan
