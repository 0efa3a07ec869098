#include "collections/folder_scan.h"

#include "collections/picture_file_name.h"
#include "collections/picture_sequence.h"
#include "core/stored_text.h"

#include <dirent.h>

#include <optional>
#include <unordered_set>
#include <vector>

namespace tolvan {

namespace {

// The entry names of a folder in the order the file system lists them, "." and ".."
// left out; nothing when the folder cannot be opened.
std::optional<std::vector<std::string>> listFolder(const std::string &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

} // namespace

void appendImageRow(Table &images, Table::Row row)
{
    row.resize(static_cast<std::size_t>(images.columnCount()));
    if (images.rowCount() == 1 && images.cell(0, ImageColumn::Id).empty())
        images.row(0) = std::move(row);
    else
        images.insertRow(images.rowCount(), std::move(row));
}

FolderScanResult scanLinkedFolder(const FolderScanInput &input, Table &images)
{
    FolderScanResult result;
    const auto names = listFolder(input.folder);
    if (!names) {
        result.folderMissing = true;
        return result;
    }

    std::unordered_set<std::string> taken;
    taken.reserve(images.rows().size() + names->size());
    for (const auto &row : images.rows())
        taken.insert(row[ImageColumn::Id]);
    PictureSequence sequence(input.today, input.number, [&taken](const std::string &id) { return taken.count(id) > 0; });

    const std::string state = input.collectionOn ? "1" : "3";
    for (const auto &name : *names) {
        const std::string extension = lowerCasedExtension(name);
        if (!isPictureExtension(extension))
            continue;
        if (!isStorableText(name)) {
            ++result.skippedNames;
            continue;
        }
        auto id = sequence.nextId();
        if (!id) {
            result.exhausted = true;
            return result;
        }
        taken.insert(*id);
        const std::string title = titleOfFileName(name);
        appendImageRow(images, {*id, input.number, title, input.owner, title + extension, state});
        ++result.added;
    }
    return result;
}

} // namespace tolvan
