#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvan {

// One "Tolvan update" request as it travels between importer and the main program over the
// local socket: the text line "Tolvan update <wParam> <lParam>\n" (docs/message-protocol.md).
struct UpdateMessage {
    std::int64_t wParam = 0; // the sender's id (its process id)
    std::int64_t lParam = 0; // 999 asks for an import, 1000 to 1003 are commands; others are ignored
    bool operator==(const UpdateMessage &) const = default;
};

inline constexpr std::int64_t UpdateMessageImportRequest = 999;
// Sent by a second start of the main program for the same program folder: show the window
// on its first page and come to the front.
inline constexpr std::int64_t UpdateMessageShowRequest = 1000;
// The commands of the command line, given to the running main program of the same folder:
// the next wallpaper (as the tray icon's double click), and save everything and end.
inline constexpr std::int64_t UpdateMessageChangeRequest = 1001;
inline constexpr std::int64_t UpdateMessageQuitRequest = 1002;
// The next wallpaper, with the sender told how it went: the receiver acknowledges the request
// at once, "accepted" or "busy" (something else is under way; the change follows it), and
// answers "done" or "failed" once the change it asked for has ended. A receiver that does not
// know this request answers "done" at once, without an acknowledgement.
inline constexpr std::int64_t UpdateMessageToldChangeRequest = 1003;
// Longest frame a receiver accepts, the line feed included.
inline constexpr std::size_t UpdateMessageMaxFrame = 64;
// What the receiver writes back once its handling has finished.
inline constexpr std::string_view UpdateMessageAnswer = "done\n";
// The other answers to a request whose sender is told how it went: the acknowledgements, and
// the end of a request that could not be done.
inline constexpr std::string_view UpdateMessageAccepted = "accepted\n";
inline constexpr std::string_view UpdateMessageBusy = "busy\n";
inline constexpr std::string_view UpdateMessageFailed = "failed\n";

enum class FrameState {
    Incomplete, // no line feed yet and still within the size limit: wait for more bytes
    Complete,   // exactly one line, ending in the line feed
    Invalid,    // too long, or bytes after the line feed: drop the connection
};

// Classifies the bytes received so far on one connection.
FrameState updateMessageFrameState(std::string_view received);

// Decodes one complete frame (line feed included). Nothing when it is not exactly
// "Tolvan update", a space, a decimal integer, a space, a decimal integer and "\n".
std::optional<UpdateMessage> parseUpdateMessageFrame(std::string_view frame);

std::string formatUpdateMessageFrame(const UpdateMessage &message);

} // namespace tolvan
