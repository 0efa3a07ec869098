#include "core/first_run.h"

#include "core/atomic_file.h"
#include "core/text_lines.h"

#include <cstdio>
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


void mergeCollections(const ProgramFolder &folder)
{
    const std::string table = folder.path(FileName::Collections);
    const std::string shipped = folder.path(FileName::NewCollections);
    const auto current = readWholeFile(table);
    if (!current) {
        std::rename(shipped.c_str(), table.c_str());
        return;
    }
    const auto fresh = readWholeFile(shipped);
    if (!fresh)
        return;
    const auto freshLines = splitLines(*fresh);
    if (freshLines.empty() || freshLines.front().empty())
        return;
    const std::string &candidate = freshLines.front();
    for (const auto &line : splitLines(*current)) {
        if (collectionKey(line) == collectionKey(candidate))
            return;
    }
    appendLines(table, *current, {candidate});
}

void mergeImages(const ProgramFolder &folder)
{
    const std::string table = folder.path(FileName::Images);
    const std::string shipped = folder.path(FileName::NewImages);
    const auto current = readWholeFile(table);
    if (!current) {
        std::rename(shipped.c_str(), table.c_str());
        return;
    }
    const auto fresh = readWholeFile(shipped);
    if (!fresh)
        return;
    const auto currentLines = splitLines(*current);
    const std::unordered_set<std::string> present(currentLines.begin(), currentLines.end());
    std::vector<std::string> missing;
    std::string scratch;
    for (const auto &line : splitLines(*fresh)) {
        if (present.count(line) == 0) {
            missing.push_back(line);
            scratch += line + "\r\n";
        }
    }
    writeDurably(folder.path(FileName::MergeScratch), scratch);
    appendLines(table, *current, missing);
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
