#pragma once

#include "texts/language_keys.h"

#include <QString>

namespace tolvan {

// A key's built-in Dutch text, ready to show: the caption a control has from the moment it is
// made, until the window puts the chosen language on it.
QString builtInText(Text key);

} // namespace tolvan
