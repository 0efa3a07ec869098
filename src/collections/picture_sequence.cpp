/*
 * Builds own-picture ids from a day, a collection number and a four-digit sequence, and hands out
 * the next free one by asking the caller's test about each candidate in turn.
 */
#include "collections/picture_sequence.h"

#include <cstdio>

namespace tolvan {

std::string ownPictureId(const std::string &today, const std::string &number, int sequence)
{
    char digits[16];
    // Zero-padding to four digits gives 7 as "0007"; sequences up to 9997 never need a fifth
    // digit.
    std::snprintf(digits, sizeof digits, "%04d", sequence);
    return today + number + digits;
}

PictureSequence::PictureSequence(std::string today, std::string number,
                                 std::function<bool(const std::string &)> taken)
    : today_(std::move(today)), number_(std::move(number)), taken_(std::move(taken))
{
}

std::optional<std::string> PictureSequence::nextId()
{
    // next_ survives between calls, so each search resumes at the id last handed out, which is
    // skipped once it has become taken.
    for (; next_ <= kLastPictureSequence; ++next_) {
        std::string id = ownPictureId(today_, number_, next_);
        if (!taken_(id))
            return id;
    }
    return std::nullopt;
}

} // namespace tolvan
