#pragma once

#include "texts/message.h"

#include <exception>

namespace tolvan {

// What a failure tells the user: the message of a MessageError (a file, a picture, ...), or
// for any other exception its own text as it stands.
Message failureMessage(const std::exception &error);

} // namespace tolvan
