#include "collections/missing_images.h"

#include "core/file_lookup.h"

namespace tolvan {

namespace {

bool storedFileExists(const ProgramFolder &folder, const std::string &imageId)
{
    const std::string base = folder.path(FileName::ImagesFolder) + imageId;
    for (const char *extension : {".jpg", ".bmp", ".png"}) {
        if (fileExistsIgnoringCase(base + extension))
            return true;
    }
    return false;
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
            const bool found = linked ? fileExistsIgnoringCase(collection[CollectionColumn::Folder] + "/" +
                                                               images.cell(row, ImageColumn::FileName))
                                      : storedFileExists(folder, images.cell(row, ImageColumn::Id));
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
