/*
 * Checks that update-message frames are classified, decoded and formatted consistently. Each table
 * case runs through both updateMessageFrameState and parseUpdateMessageFrame, so one input pins
 * the frame state and the decoded message together. The second test formats messages, reads them
 * back and checks that each frame fits UpdateMessageMaxFrame.
 */
#include "protocol/update_message_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvan {
namespace {

// One input with both expected outcomes; message is nullopt whenever the bytes must not decode,
// including frames that are Complete but malformed.
struct FrameCase {
    const char *what;
    std::string bytes;
    FrameState state;
    std::optional<UpdateMessage> message;
};

TEST(UpdateMessageFrameTest, FramesAreClassifiedAndDecoded)
{
    // The cases show that the state depends on the line end and the length, not on the content:
    // one "\n" at the very end gives Complete even for bad content, bytes after it give Invalid,
    // and without it 63 bytes are Incomplete and 64 are Invalid. "Tolvan update " (14) + 44 zeros
    // + "1 999\n" (6) is 64 bytes, Complete, and the leading zeros parse to 1; 45 zeros make 65
    // bytes, Invalid. The NUL case passes its length 22 so that the NUL and the bytes after it
    // stay in the string.
    const std::vector<FrameCase> cases = {
        {"import request", "Tolvan update 4711 999\n", FrameState::Complete, UpdateMessage{4711, 999}},
        {"other lParam", "Tolvan update 4711 998\n", FrameState::Complete, UpdateMessage{4711, 998}},
        {"negative numbers", "Tolvan update -1 -999\n", FrameState::Complete, UpdateMessage{-1, -999}},
        {"largest numbers", "Tolvan update 9223372036854775807 -9223372036854775808\n", FrameState::Complete,
         UpdateMessage{INT64_MAX, INT64_MIN}},
        {"partial", "Tolvan update 4711", FrameState::Incomplete, std::nullopt},
        {"empty", "", FrameState::Incomplete, std::nullopt},
        {"number too large", "Tolvan update 9223372036854775808 999\n", FrameState::Complete, std::nullopt},
        {"wrong case", "tolvan update 4711 999\n", FrameState::Complete, std::nullopt},
        {"other name", "Tolvan updates 4711 999\n", FrameState::Complete, std::nullopt},
        {"missing lParam", "Tolvan update 4711\n", FrameState::Complete, std::nullopt},
        {"third number", "Tolvan update 4711 999 1\n", FrameState::Complete, std::nullopt},
        {"double space", "Tolvan update 4711  999\n", FrameState::Complete, std::nullopt},
        {"trailing space", "Tolvan update 4711 999 \n", FrameState::Complete, std::nullopt},
        {"carriage return", "Tolvan update 4711 999\r\n", FrameState::Complete, std::nullopt},
        {"plus sign", "Tolvan update +4711 999\n", FrameState::Complete, std::nullopt},
        {"hexadecimal", "Tolvan update 0x10 999\n", FrameState::Complete, std::nullopt},
        {"lone minus", "Tolvan update - 999\n", FrameState::Complete, std::nullopt},
        {"letters", "Tolvan update abc 999\n", FrameState::Complete, std::nullopt},
        {"NUL inside", std::string("Tolvan update 47\0 999\n", 22), FrameState::Complete, std::nullopt},
        {"bytes after the line", "Tolvan update 4711 999\nTolvan", FrameState::Invalid, std::nullopt},
        {"two frames", "Tolvan update 1 999\nTolvan update 2 999\n", FrameState::Invalid, std::nullopt},
        {"64 bytes without end", std::string(64, 'x'), FrameState::Invalid, std::nullopt},
        {"63 bytes so far", std::string(63, 'x'), FrameState::Incomplete, std::nullopt},
        {"64 bytes with end", "Tolvan update " + std::string(44, '0') + "1 999\n", FrameState::Complete,
         UpdateMessage{1, 999}},
        {"65 bytes with end", "Tolvan update " + std::string(45, '0') + "1 999\n", FrameState::Invalid,
         std::nullopt},
    };
    // Every case runs even after a failure; SCOPED_TRACE tags each failure with the case name.
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(updateMessageFrameState(c.bytes), c.state);
        // Comparing the optionals also fails when a message comes back where nullopt was expected.
        EXPECT_EQ(parseUpdateMessageFrame(c.bytes), c.message);
    }
}

TEST(UpdateMessageFrameTest, FormattedFramesReadBackAndFitTheLimit)
{
    // Extreme values give the longest frames: two copies of INT64_MIN, 20 characters each, make 14
    // + 20 + 1 + 20 + 1 = 56 bytes.
    for (const UpdateMessage message : {UpdateMessage{123, 999}, UpdateMessage{INT64_MIN, INT64_MIN},
                                        UpdateMessage{INT64_MAX, 0}}) {
        const std::string frame = formatUpdateMessageFrame(message);
        SCOPED_TRACE(frame);
        EXPECT_LE(frame.size(), UpdateMessageMaxFrame);
        EXPECT_EQ(parseUpdateMessageFrame(frame), message);
    }
    // Pins the exact spelling: decimal numbers, single spaces and one "\n".
    EXPECT_EQ(formatUpdateMessageFrame({4711, 999}), "Tolvan update 4711 999\n");
}

} // namespace
} // namespace tolvan
