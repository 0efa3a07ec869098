#pragma once

#include <stdexcept>
#include <string>

namespace tolvan {

// A file that cannot be read or written. what() is a Dutch message for the user.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "<action> van <path> is mislukt: <reason of errno>".
IoError ioErrorFromErrno(const std::string &action, const std::string &path, int error);

} // namespace tolvan
