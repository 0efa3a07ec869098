#include "platform/desktop/fresh_wallpaper_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tolvan {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "Tolvan-";
constexpr std::string_view kSuffix = ".bmp";

// The number n of a name "Tolvan-<n>.bmp", or nothing for any other name.
std::optional<std::uint64_t> freshNumber(const std::string &name)
{
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix)
        || !name.ends_with(kSuffix))
        return std::nullopt;
    const std::string digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    if (digits.size() > 18 || !std::all_of(digits.begin(), digits.end(),
                                           [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoull(digits);
}

// The numbers of the fresh files in the folder, lowest first; nothing when it cannot be read.
std::optional<std::vector<std::uint64_t>> numbersIn(const fs::path &folder)
{
    std::error_code error;
    std::vector<std::uint64_t> numbers;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, error)) {
        if (const auto number = freshNumber(entry.path().filename().string()))
            numbers.push_back(*number);
    }
    if (error)
        return std::nullopt;
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string freshName(std::uint64_t number)
{
    return std::string(kPrefix) + std::to_string(number) + std::string(kSuffix);
}

} // namespace

FreshWallpaperFile::FreshWallpaperFile(std::string folder, int keep)
    : folder_(std::move(folder))
    , keep_(std::max(keep, 1))
{
}

std::optional<std::string> FreshWallpaperFile::publish(const std::string &sourcePath)
{
    std::error_code error;
    const fs::path folder(folder_);
    fs::create_directories(folder, error);
    if (error)
        return std::nullopt;

    const std::optional<std::vector<std::uint64_t>> taken = numbersIn(folder);
    if (!taken)
        return std::nullopt;
    const std::vector<std::uint64_t> &numbers = *taken;
    const std::uint64_t next = numbers.empty() ? 1 : numbers.back() + 1;

    const fs::path partial = folder / ".Tolvan-partial.bmp";
    const fs::path target = folder / freshName(next);
    // A second name for the same file costs nothing: the source is replaced by a rename, never
    // written in place, so the linked file keeps its pixels. A copy only where links fail
    // (another file system, or one without hard links).
    fs::remove(partial, error);
    fs::create_hard_link(sourcePath, partial, error);
    if (error) {
        error.clear();
        fs::copy_file(sourcePath, partial, fs::copy_options::overwrite_existing, error);
    }
    if (!error)
        fs::rename(partial, target, error);
    if (error) {
        fs::remove(partial, error);
        return std::nullopt;
    }

    return target.string();
}

void FreshWallpaperFile::removeOlder()
{
    const fs::path folder(folder_);
    const std::optional<std::vector<std::uint64_t>> numbers = numbersIn(folder);
    if (!numbers)
        return;
    std::error_code error;
    const std::size_t keep = static_cast<std::size_t>(keep_);
    for (std::size_t i = 0; i + keep < numbers->size(); ++i)
        fs::remove(folder / freshName((*numbers)[i]), error);
}

void FreshWallpaperFile::removeAll()
{
    std::error_code error;
    const fs::path folder(folder_);
    std::vector<fs::path> stale;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder, error)) {
        if (freshNumber(entry.path().filename().string()))
            stale.push_back(entry.path());
    }
    for (const fs::path &path : stale)
        fs::remove(path, error);
}

} // namespace tolvan
