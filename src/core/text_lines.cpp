/*
 * Copies forEachLine's views into owned strings, so the lines outlive the text.
 */
#include "core/text_lines.h"

namespace tolvan {

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    forEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

} // namespace tolvan
