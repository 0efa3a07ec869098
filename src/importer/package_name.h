#pragma once

#include <string>

namespace tolvan {

// All command-line arguments after the program name, joined with single spaces, so that a
// path with spaces that arrived unquoted as several arguments is whole again.
std::string joinArguments(int argc, const char *const *argv);

// The name of the copy in the import folder: at most 13 bytes from the start of the name
// part of the path (everything after the last "/"), followed by ".tvp". A cut is moved back
// to the start of a character when the name is UTF-8 text, so that no character is split.
std::string packageCopyName(const std::string &path);

// Whether a name stays inside the folder it is joined to: not empty, not "." or "..",
// and without "/" or NUL.
bool isPlainFileName(const std::string &name);

} // namespace tolvan
