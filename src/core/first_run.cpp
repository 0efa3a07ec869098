#include "core/first_run.h"

#include "core/atomic_file.h"
#include "core/bounded_file.h"
#include "core/text_lines.h"

#include <cstdio>
#include <optional>
#include <unordered_set>
#include <vector>

namespace tolvan {

namespace {

// A collection line without its active flag and its final ";".
std::string collectionKey(const std::string &line)
{
    return line.size() < 2 ? std::string() : line.substr(1, line.size() - 2);
}

// Appends lines to a table file in one all-or-nothing write; a last line without
// its line break gets one first, so no two rows run together.
void appendLines(const std::string &path, std::string existing, const std::vector<std::string> &lines)
{
    if (lines.empty())
        return;
    if (!existing.empty() && existing.back() != '\n')
        existing += "\r\n";
    for (const auto &line : lines)
        existing += line + "\r\n";
    writeFileAtomically(path, existing);
}


// The user's table and the shipped one, when both exist. A missing table is
// replaced by the shipped file (if there is one) and nothing is left to merge.
struct MergeSources {
    std::string table;
    std::string current;
    std::string fresh;
};

std::optional<MergeSources> mergeSources(const std::string &table, const std::string &shipped)
{
    auto current = readBoundedFile(table, FileCap::Table);
    if (!current) {
        std::rename(shipped.c_str(), table.c_str());
        return std::nullopt;
    }
    auto fresh = readBoundedFile(shipped, FileCap::Table);
    if (!fresh)
        return std::nullopt;
    return MergeSources{table, std::move(*current), std::move(*fresh)};
}

void mergeCollections(const ProgramFolder &folder)
{
    const auto sources = mergeSources(folder.path(FileName::Collections), folder.path(FileName::NewCollections));
    if (!sources)
        return;
    const auto freshLines = splitLines(sources->fresh);
    if (freshLines.empty() || freshLines.front().empty())
        return;
    const std::string &candidate = freshLines.front();
    for (const auto &line : splitLines(sources->current)) {
        if (collectionKey(line) == collectionKey(candidate))
            return;
    }
    appendLines(sources->table, sources->current, {candidate});
}

void mergeImages(const ProgramFolder &folder)
{
    const auto sources = mergeSources(folder.path(FileName::Images), folder.path(FileName::NewImages));
    if (!sources)
        return;
    const auto currentLines = splitLines(sources->current);
    const std::unordered_set<std::string> present(currentLines.begin(), currentLines.end());
    std::vector<std::string> missing;
    std::string scratch;
    for (const auto &line : splitLines(sources->fresh)) {
        if (present.count(line) == 0) {
            missing.push_back(line);
            scratch += line + "\r\n";
        }
    }
    writeDurably(folder.path(FileName::MergeScratch), scratch);
    appendLines(sources->table, sources->current, missing);
}

} // namespace

void FirstRun(const ProgramFolder &folder)
{
    mergeCollections(folder);
    mergeImages(folder);
    for (const char *name : {FileName::FirstRunMarker, FileName::MergeScratch, FileName::NewCollections,
                             FileName::NewImages})
        std::remove(folder.path(name).c_str());
}

} // namespace tolvan
