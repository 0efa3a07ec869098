#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tolvan {

// Text for the user from stored bytes: UTF-8 when the bytes are valid UTF-8, else
// Windows-1252, the 8-bit code page of the stored files.
QString displayText(std::string_view bytes);

// Bytes to store for text the user typed: UTF-8.
std::string storedText(const QString &text);

} // namespace tolvan
