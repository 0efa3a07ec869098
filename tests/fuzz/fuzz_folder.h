#pragma once

// A program folder of one fuzzing process, for targets whose readers take files: the input
// is split into the files' contents and written there before each run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace tolvan::fuzz {

class FuzzFolder {
public:
    FuzzFolder()
    {
        // In memory where there is a tmpfs: the savers flush every file to disk.
        std::error_code noShm;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", noShm)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tolvan-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            root_ = pattern + "/";
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ignored);
    }

    // The folder with a trailing "/".
    const std::string &root() const { return root_; }
    std::string file(const std::string &name) const { return root_ + name; }

    // Empties the folder (and recreates the named subfolders).
    void clear(const std::vector<std::string> &folders = {}) const
    {
        std::error_code ignored;
        for (const auto &entry : std::filesystem::directory_iterator(root_, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
        for (const std::string &folder : folders)
            std::filesystem::create_directories(root_ + folder, ignored);
    }

    void write(const std::string &name, std::string_view bytes) const
    {
        std::ofstream(file(name), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::string root_;
};

// The input cut into `count` parts at the separator line "\n--next--\n"; missing parts are empty.
inline std::vector<std::string_view> splitInput(const std::uint8_t *data, std::size_t size, std::size_t count)
{
    static constexpr std::string_view separator = "\n--next--\n";
    std::string_view rest(reinterpret_cast<const char *>(data), size);
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const std::size_t at = rest.find(separator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + separator.size());
    }
    parts.push_back(rest);
    parts.resize(count);
    return parts;
}

} // namespace tolvan::fuzz
