/*
 * Small string helpers for picture file names: taking a name's extension and lower-casing it,
 * testing it against the three picture types, cutting a title from a name and taking a path's last
 * component, all without touching the file system.
 */
#include "collections/picture_file_name.h"

namespace tolvan {

std::string lowerCasedExtension(std::string_view name)
{
    const auto dot = name.find_last_of('.');
    if (dot == std::string_view::npos)
        return {};
    std::string extension(name.substr(dot));
    for (char &c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

bool isPictureExtension(std::string_view lowerExtension)
{
    return lowerExtension == ".jpg" || lowerExtension == ".png" || lowerExtension == ".bmp";
}

std::string titleOfFileName(std::string_view name)
{
    // Names of four characters or fewer give an empty title; the cut ignores where the dot is, so
    // "a.jpg" gives "a" but "photo.jpeg" gives "photo.".
    return std::string(name.substr(0, name.size() > 4 ? name.size() - 4 : 0));
}

std::string_view baseNameOf(std::string_view path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace tolvan
