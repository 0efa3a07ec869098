/*
 * Turns the entries of a linked folder into rows of the images table. listFolder reads the names
 * once; scanLinkedFolder filters them by extension, name and entry kind and asks a PictureSequence
 * for each id, whose taken test looks in a set seeded from the table's existing ids and grown with
 * each new id. appendImageRow adds each row, reusing the placeholder row of an empty table.
 */
#include "collections/folder_scan.h"

#include "collections/picture_file_name.h"
#include "collections/picture_sequence.h"
#include "core/folder_index.h"
#include "core/stored_text.h"

#include <dirent.h>

#include <optional>
#include <unordered_set>
#include <vector>

namespace tolvan {

namespace {

struct FolderEntry {
    std::string name;
    unsigned char type; // d_type: DT_UNKNOWN when the file system does not tell
};

// The entries of a folder in the order the file system lists them, "." and ".." left out;
// nothing when the folder cannot be opened.
std::optional<std::vector<FolderEntry>> listFolder(const std::string &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            entries.push_back({std::string(name), entry->d_type});
    }
    ::closedir(dir);
    return entries;
}

} // namespace

void appendImageRow(Table &images, Table::Row row)
{
    row.resize(static_cast<std::size_t>(images.columnCount()));
    // An empty table holds one row with an empty id; it is overwritten so the table does not start
    // with a blank row.
    if (images.rowCount() == 1 && images.cell(0, ImageColumn::Id).empty())
        images.row(0) = std::move(row);
    else
        images.insertRow(images.rowCount(), std::move(row));
}

FolderScanResult scanLinkedFolder(const FolderScanInput &input, Table &images)
{
    FolderScanResult result;
    const auto entries = listFolder(input.folder);
    if (!entries) {
        result.folderMissing = true;
        return result;
    }

    std::unordered_set<std::string> taken;
    taken.reserve(images.rows().size() + entries->size());
    for (const auto &row : images.rows())
        taken.insert(row[ImageColumn::Id]);
    PictureSequence sequence(input.today, input.number, [&taken](const std::string &id) { return taken.count(id) > 0; });

    const std::string state = input.collectionOn ? "1" : "3";
    for (const FolderEntry &entry : *entries) {
        const std::string &name = entry.name;
        const std::string extension = lowerCasedExtension(name);
        if (!isPictureExtension(extension))
            continue;
        // Once the sequences run out, later picture entries are only counted, so leftOver covers
        // the entry that ran them out and all that follow.
        if (result.exhausted) {
            ++result.leftOver;
            continue;
        }
        if (!isStorableText(name)) {
            ++result.skippedNames;
            continue;
        }
        // Never opened: a named pipe would block; a folder or a looping link is no picture.
        if (entryKind(input.folder, name, entry.type) == EntryKind::NoFile) {
            ++result.notFiles;
            continue;
        }
        auto id = sequence.nextId();
        if (!id) {
            result.exhausted = true;
            ++result.leftOver;
            continue;
        }
        // Recorded so the taken test rejects this id for later entries.
        taken.insert(*id);
        const std::string title = titleOfFileName(name);
        // E.g. "Beach.JPG" gives title "Beach" and file name "Beach.jpg".
        appendImageRow(images, {*id, input.number, title, input.owner, title + extension, state});
        ++result.added;
    }
    return result;
}

} // namespace tolvan
