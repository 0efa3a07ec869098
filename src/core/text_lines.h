#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvan {

// Calls `use(std::string_view)` with each line of a text file, without its line end (LF
// or CR LF); a last line without a line end counts too. The views point into `text`.
template <typename Use>
void forEachLine(std::string_view text, Use &&use)
{
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        use(line);
        start = end + 1;
    }
}

// The lines of a text file as forEachLine() gives them.
std::vector<std::string> splitLines(const std::string &text);

} // namespace tolvan
