/*
 * Builds the name of the import copy from the command line: the arguments are joined again into
 * one path, its last part is cut to a short name on a character boundary, and isPlainFileName
 * checks that a name stays inside its folder.
 */
#include "package_name.h"

#include <cstddef>

namespace tolvan {

namespace {

constexpr std::size_t ShortNameLength = 13;

bool isContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Well-formed UTF-8 as far as the lengths of its sequences go.
bool isUtf8(const std::string &text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        // 0xC0, 0xC1 and bytes above 0xF4 never start a sequence, so they are refused.
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        else
            return false;
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (!isContinuationByte(static_cast<unsigned char>(text[i + k])))
                return false;
        }
        i += length;
    }
    return true;
}

} // namespace

std::string joinArguments(int argc, const char *const *argv)
{
    std::string joined;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            joined += ' ';
        joined += argv[i];
    }
    return joined;
}

std::string packageCopyName(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t cut = name.size() < ShortNameLength ? name.size() : ShortNameLength;
    // Only a name that is cut is moved back: with a two-byte character at bytes 12 and 13, cut 13
    // lands on its second byte and moves back to 12.
    if (cut < name.size() && isUtf8(name)) {
        while (cut > 0 && isContinuationByte(static_cast<unsigned char>(name[cut])))
            --cut;
    }
    // E.g. "My Holiday Pictures.tvp" gives "My Holiday Pi.tvp"; a path ending in "/" gives ".tvp".
    return name.substr(0, cut) + ".tvp";
}

bool isPlainFileName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
           && name.find('\0') == std::string::npos;
}

} // namespace tolvan
