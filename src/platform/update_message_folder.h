#pragma once

#include <string>

namespace tolvan {

// The private folder where every running main program keeps its message socket:
// "$XDG_RUNTIME_DIR/tolvan/", or "/tmp/tolvan-<uid>/" when XDG_RUNTIME_DIR is unset or empty.
// Always ends in "/".
std::string updateMessageFolderPath();

// Creates the folder (mode 0700) when it is missing, then makes sure that it is a real
// folder (not a link), owned by this user and closed to group and others. False with the
// reason in *error when it is not; the folder is then not used.
bool prepareUpdateMessageFolder(const std::string &folder, std::string *error);

// The socket of the process with this id inside the folder: "<folder><pid>.sock".
std::string updateMessageSocketPath(const std::string &folder, long long pid);

} // namespace tolvan
