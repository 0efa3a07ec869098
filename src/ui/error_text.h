#pragma once

#include "core/language_texts.h"

#include <QString>

#include <exception>

namespace tolvan {

// A failure as the user reads it in the chosen language: a file, picture or other reported
// failure through its message, any other exception with its own text.
QString errorText(const LanguageTexts &texts, const std::exception &error);

} // namespace tolvan
