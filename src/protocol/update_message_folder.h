#pragma once

#include <string>
#include <vector>

namespace tolvan {

// The private folder where every running main program keeps its message socket:
// "$XDG_RUNTIME_DIR/tolvan/", or "/tmp/tolvan-<uid>/" when XDG_RUNTIME_DIR is unset or empty.
// Always ends in "/".
std::string updateMessageFolderPath();

// Makes sure that the folder is a real folder (not a link), owned by this user and closed to
// group and others. False with the reason in *error when it is not; the folder is then not used.
bool isPrivateUpdateMessageFolder(const std::string &folder, std::string *error);

// Creates the folder (mode 0700) when it is missing, then checks it as
// isPrivateUpdateMessageFolder() does.
bool prepareUpdateMessageFolder(const std::string &folder, std::string *error);

// The socket of the process with this id inside the folder: "<folder><pid>-<folderKey>.sock",
// or "<folder><pid>.sock" without a key.
std::string updateMessageSocketPath(const std::string &folder, long long pid, const std::string &folderKey = {});

// The name a program folder goes by in the runtime folder: 16 lower-case hexadecimal digits of
// the 64-bit FNV-1a hash of its canonical path, ending in "/". Empty when the folder does not
// exist.
std::string programFolderKey(const std::string &programFolder);

// The sockets of the folder, as paths sorted by name, whose name is "<pid>-<folderKey>.sock";
// with withoutKey also those named "<pid>.sock", of main programs that name no folder.
std::vector<std::string> updateMessageSockets(const std::string &folder, const std::string &folderKey,
                                              bool withoutKey);

// Removes every socket "<pid>-<folderKey>.sock" of the folder whose process id is not ownPid.
// Only the holder of the folder's instance lock may do this: the others are left over from
// instances that ended without removing them.
void removeLeftOverSockets(const std::string &folder, const std::string &folderKey, long long ownPid);

} // namespace tolvan
