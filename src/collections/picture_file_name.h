#pragma once

#include <string>
#include <string_view>

namespace tolvan {

// The extension of a file name from its last "." on, lower-cased (ASCII); empty when
// the name has no ".".
std::string lowerCasedExtension(std::string_view name);

// True for ".jpg", ".png" and ".bmp", the picture files that collections take.
bool isPictureExtension(std::string_view lowerExtension);

// The title a picture file gives: its name less the last four characters.
std::string titleOfFileName(std::string_view name);

// The last component of a path.
std::string_view baseNameOf(std::string_view path);

} // namespace tolvan
