/*
 * Makes a double-quoted JavaScript string literal from UTF-8 text, byte by byte; bytes above 0x7f
 * pass through unchanged except for the line separators U+2028 and U+2029.
 */
#include "platform/desktop/quoted_text.h"

#include <cstdio>

namespace tolvan {
namespace {

void appendUnicodeEscape(std::string &out, unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", value & 0xffffu);
    out += buffer;
}

std::string quoted(std::string_view text, char quote)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == static_cast<unsigned char>(quote) || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            appendUnicodeEscape(out, c);
        } else if (quote == '"' && c == 0xe2 && i + 2 < text.size()
                   && static_cast<unsigned char>(text[i + 1]) == 0x80
                   && (static_cast<unsigned char>(text[i + 2]) == 0xa8
                       || static_cast<unsigned char>(text[i + 2]) == 0xa9)) {
            // U+2028 and U+2029 end a line in older JavaScript engines.
            appendUnicodeEscape(out, 0x2000u + static_cast<unsigned char>(text[i + 2]) - 0x80u);
            // Example: E2 80 A8 gives 0x2000 + 0xa8 - 0x80 = 0x2028; this skips the two
            // continuation bytes and the loop's ++i the lead byte.
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += quote;
    return out;
}

} // namespace

std::string javascriptStringLiteral(std::string_view text)
{
    return quoted(text, '"');
}

} // namespace tolvan
