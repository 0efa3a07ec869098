#pragma once

#include "texts/message.h"

namespace tolvan {

// Why the system refused a file operation, as the user reads it: the common errno values in
// words of the language files, any other as its number with the system's own description.
Message systemErrorReason(int error);

} // namespace tolvan
