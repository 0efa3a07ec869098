#pragma once

#include "texts/message.h"

#include <cstdint>
#include <string>

namespace tolvan {

// Limits a decoder checks before it allocates anything for a picture.
inline constexpr std::int64_t kMaxPictureSide = 65535;
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{1} << 30; // width * height * 3
#else
// The fuzz build: a smaller limit keeps the decoders, the sanitizer's quarantine and the
// fuzzer's own memory together within the fuzzer's memory limit.
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{1} << 26;
#endif

// Who a picture's message is about: the file `name`, or "het beeldbestand" when it is empty.
Message pictureSubject(const std::string &name);

// The failures of PictureError. `name` is the file the picture came from (may be empty).
[[noreturn]] void throwUnreadablePicture(const std::string &name, Message reason);
[[noreturn]] void throwInvalidPicture(const std::string &name, Message detail);
[[noreturn]] void throwPictureTooLarge(const std::string &name, std::int64_t width, std::int64_t height);

// Refuses a declared size of zero, a side above kMaxPictureSide or more than kMaxPictureBytes
// of pixels.
void checkPictureSize(const std::string &name, std::int64_t width, std::int64_t height);

} // namespace tolvan
