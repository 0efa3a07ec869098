#include "collections/missing_images.h"

#include "core/file_lookup.h"
#include "core/folder_index.h"

namespace tolvan {

namespace {

bool storedFileExists(FolderIndexCache &files, const ProgramFolder &folder, const std::string &imageId)
{
    const std::string images = folder.path(FileName::ImagesFolder);
    for (const char *extension : {".jpg", ".bmp", ".png"}) {
        if (files.exists(images, imageId + extension))
            return true;
    }
    return false;
}

// A linked collection's picture: its stored name inside the collection's folder.
bool linkedFileExists(FolderIndexCache &files, const std::string &folder, const std::string &fileName)
{
    if (fileName.find('/') != std::string::npos)
        return fileExistsIgnoringCase(folder + "/" + fileName);
    return files.exists(folder + "/", fileName);
}

// The state a picture gets from whether its file was found.
std::string markedState(const std::string &state, bool found)
{
    if (!found) {
        if (state == "0")
            return "4";
        if (state == "1")
            return "5";
    } else {
        if (state == "4")
            return "0";
        if (state == "5")
            return "1";
    }
    return state;
}

} // namespace

bool markMissingImageStates(const ProgramFolder &folder, const Table &collections, Table &images)
{
    // Each folder is listed once for the whole pass, not once for every picture.
    FolderIndexCache files;
    bool changed = false;
    for (const auto &collection : collections.rows()) {
        const std::string &number = collection[CollectionColumn::Number];
        const bool linked = !number.empty() && number.front() == '8';
        for (int row = 0; row < images.rowCount(); ++row) {
            if (images.cell(row, ImageColumn::Collection) != number)
                continue;
            const std::string &state = images.cell(row, ImageColumn::State);
            if (state == "2" || state == "3")
                continue;
            const bool found = linked ? linkedFileExists(files, collection[CollectionColumn::Folder],
                                                         images.cell(row, ImageColumn::FileName))
                                      : storedFileExists(files, folder, images.cell(row, ImageColumn::Id));
            std::string next = markedState(state, found);
            if (next != state) {
                images.setCell(row, ImageColumn::State, std::move(next));
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace tolvan
