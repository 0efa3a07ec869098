#pragma once

#include <string_view>

namespace tolvan {

// True when `imageId` can name a stored picture file "images/<id><extension>" without
// leaving that folder: not empty, no "/" or "\", not "." or "..", no control character.
bool isSafeStoredPictureName(std::string_view imageId);

} // namespace tolvan
