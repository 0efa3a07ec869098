#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tolvan {

// The last sequence number an own picture's id is given: "0001" to "9997".
inline constexpr int kLastPictureSequence = 9997;

// The id of an own picture: "yymmdd", the collection number and a four-digit sequence.
std::string ownPictureId(const std::string &today, const std::string &number, int sequence);

// Hands out the sequences of one day and collection: each call gives the id of the
// first sequence from 1 up for which `taken` is false, or nothing when 1 to 9997 are
// all taken. The ids handed out must become taken before the next call (each new
// picture is added before the next is numbered), so the search goes on where the
// last one ended instead of starting at 1 again.
class PictureSequence {
public:
    PictureSequence(std::string today, std::string number, std::function<bool(const std::string &)> taken);

    std::optional<std::string> nextId();

private:
    std::string today_;
    std::string number_;
    std::function<bool(const std::string &)> taken_;
    int next_ = 1;
};

} // namespace tolvan
