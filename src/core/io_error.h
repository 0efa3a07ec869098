#pragma once

#include "texts/message.h"

#include <string>

namespace tolvan {

// A file that cannot be read or written. message() says which and why, for the user.
class IoError : public MessageError {
public:
    using MessageError::MessageError;
    // Transitional: a Dutch sentence made below the window. To be replaced by a Message.
    explicit IoError(const std::string &dutch) : MessageError(Message::plain(dutch)) {}
};

// "<action> van <path> is mislukt: <reason of errno>".
IoError ioErrorFromErrno(const std::string &action, const std::string &path, int error);

} // namespace tolvan
