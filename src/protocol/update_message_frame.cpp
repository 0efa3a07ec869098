/*
 * Reads and writes the one-line "Tolvan update" frame. updateMessageFrameState decides when a
 * connection's bytes form a frame, and parseUpdateMessageFrame, which repeats that check, accepts
 * exactly the form formatUpdateMessageFrame writes, so the two round-trip.
 */
#include "protocol/update_message_frame.h"

#include <charconv>

namespace tolvan {

namespace {

constexpr std::string_view Prefix = "Tolvan update ";

// A decimal integer: an optional minus sign and at least one digit, nothing else.
std::optional<std::int64_t> parseNumber(std::string_view text)
{
    // The digit check refuses "", "-", "+5" and " 5"; from_chars then refuses values outside the
    // int64 range, such as twenty nines.
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    if (digits.empty())
        return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

FrameState updateMessageFrameState(std::string_view received)
{
    const std::size_t lineFeed = received.find('\n');
    if (lineFeed == std::string_view::npos)
        return received.size() < UpdateMessageMaxFrame ? FrameState::Incomplete : FrameState::Invalid;
    if (lineFeed + 1 != received.size() || received.size() > UpdateMessageMaxFrame)
        return FrameState::Invalid;
    return FrameState::Complete;
}

std::optional<UpdateMessage> parseUpdateMessageFrame(std::string_view frame)
{
    if (updateMessageFrameState(frame) != FrameState::Complete || !frame.starts_with(Prefix))
        return std::nullopt;
    // For "Tolvan update 4321 999\n" this leaves "4321 999"; the split is at the first space, so a
    // second space lands in the lParam text and is refused.
    const std::string_view numbers = frame.substr(Prefix.size(), frame.size() - Prefix.size() - 1);
    const std::size_t space = numbers.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::optional<std::int64_t> wParam = parseNumber(numbers.substr(0, space));
    const std::optional<std::int64_t> lParam = parseNumber(numbers.substr(space + 1));
    if (!wParam || !lParam)
        return std::nullopt;
    return UpdateMessage{*wParam, *lParam};
}

std::string formatUpdateMessageFrame(const UpdateMessage &message)
{
    return std::string(Prefix) + std::to_string(message.wParam) + ' ' + std::to_string(message.lParam) + '\n';
}

} // namespace tolvan
