#pragma once

#include "texts/message.h"

#include <string>

namespace tolvan {

// A file that cannot be read or written. message() says which and why, for the user.
class IoError : public MessageError {
public:
    using MessageError::MessageError;
};

// What was done to a file when it failed.
enum class FileAction {
    Read,    // "Lezen"
    Write,   // "Schrijven"
    Replace, // "Vervangen": a rename over the old file
    Create,  // "Aanmaken": a folder or a new file
    Flush,   // "Wegschrijven": the data to the disk
};

// "<action> van "<path>" is mislukt: <why errno says>".
IoError ioErrorFromErrno(FileAction action, const std::string &path, int error);

} // namespace tolvan
