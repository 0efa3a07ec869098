/*
 * Decides whether a picture id can serve as a file name by refusing path separators, dot names,
 * any "..", and control bytes.
 */
#include "collections/stored_picture_file.h"

namespace tolvan {

bool isSafeStoredPictureName(std::string_view imageId)
{
    if (imageId.empty() || imageId == "." || imageId == ".." || imageId.find("..") != std::string_view::npos)
        return false;
    for (const char c : imageId) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

} // namespace tolvan
