#pragma once

#include <string>

namespace tolvan {

// Sends "Tolvan update <wParam> <lParam>" to every main program of this user that listens
// in the private runtime folder for the program folder (its socket "<pid>-<key>.sock", see
// docs/message-protocol.md), and to main programs of earlier versions ("<pid>.sock"), one
// after the other, and waits for each one's "done" (at most waitSeconds for each). Sockets
// that nobody listens on any more are removed. Does nothing when the folder is missing or
// not private to this user.
void sendUpdateToAll(const std::string &programFolder, long long wParam, long long lParam, int waitSeconds);

} // namespace tolvan
