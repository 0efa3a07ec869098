#pragma once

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

// The Dutch messages of PictureError. `name` is the file the picture came from; when it is
// empty the messages speak of "het beeldbestand".
[[noreturn]] void throwUnreadablePicture(const std::string &name, const std::string &reason);
[[noreturn]] void throwInvalidPicture(const std::string &name, const std::string &detail);
[[noreturn]] void throwPictureTooLarge(const std::string &name, std::int64_t width, std::int64_t height);

// Refuses a declared size of zero, a side above kMaxPictureSide or more than kMaxPictureBytes
// of pixels.
void checkPictureSize(const std::string &name, std::int64_t width, std::int64_t height);

// A short Dutch description of an errno value.
std::string describeSystemError(int error);

} // namespace tolvan
