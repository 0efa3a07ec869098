#include "collections/missing_images.h"

#include "core/file_lookup.h"
#include "core/folder_index.h"
#include "core/vector_state.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace tolvan {

namespace {

// The stored pictures' folder, listed once at the first stored picture the pass asks about.
class StoredPictures {
public:
    StoredPictures(FolderIndexCache &files, const ProgramFolder &folder)
        : files_(files), folder_(folder.path(FileName::ImagesFolder))
    {
    }

    bool exists(const std::string &imageId)
    {
        if (!index_)
            index_ = &files_.index(folder_);
        for (const char *extension : {".jpg", ".bmp", ".png"}) {
            name_.assign(imageId).append(extension);
            if (index_->contains(name_))
                return true;
        }
        return false;
    }

    // Prepares the question exists() will be asked about `imageId` some rows later.
    void prefetch(const std::string &imageId, bool nameInSlot)
    {
        if (!index_)
            return;
        ahead_.assign(imageId).append(".jpg");
        index_->prefetch(ahead_, nameInSlot);
    }

private:
    FolderIndexCache &files_;
    const std::string folder_;
    const FolderIndex *index_ = nullptr;
    std::string name_;  // reused for every name asked
    std::string ahead_; // and for every name prefetched
};

// A linked collection's picture: its stored name inside the collection's folder.
bool linkedFileExists(FolderIndexCache &files, const std::string &folder, const std::string &fileName)
{
    if (fileName.find('/') != std::string::npos)
        return fileExistsIgnoringCase(folder + "/" + fileName);
    return files.exists(folder + "/", fileName);
}

// The state a picture gets from whether its file was found.
const char *markedState(const std::string &state, bool found)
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
    return nullptr;
}

// The collections of each number, in table order.
using CollectionsByNumber = std::unordered_map<std::string_view, std::vector<const Table::Row *>>;

CollectionsByNumber collectionsByNumber(const Table &collections)
{
    CollectionsByNumber byNumber;
    for (const auto &collection : collections.rows())
        byNumber[collection[CollectionColumn::Number]].push_back(&collection);
    return byNumber;
}

} // namespace

bool markMissingImageStates(const ProgramFolder &folder, const Table &collections, Table &images)
{
    clearUpperVectorState();
    // Each folder is listed once for the whole pass, not once for every picture.
    FolderIndexCache files;
    StoredPictures stored(files, folder);
    const CollectionsByNumber byNumber = collectionsByNumber(collections);
    bool changed = false;
    auto owners = byNumber.end();
    // The folder's index is read at random: its memory is asked for some rows ahead.
    constexpr int kAhead = 8;
    const int rows = images.rowCount();
    for (int row = 0; row < rows; ++row) {
        if (row + 2 * kAhead < rows)
            stored.prefetch(images.cell(row + 2 * kAhead, ImageColumn::Id), false);
        if (row + kAhead < rows)
            stored.prefetch(images.cell(row + kAhead, ImageColumn::Id), true);
        // The rows of a collection mostly follow one another: the last owners are asked first.
        const std::string &number = images.cell(row, ImageColumn::Collection);
        if (owners == byNumber.end() || owners->first != number)
            owners = byNumber.find(number);
        if (owners == byNumber.end())
            continue;
        // A picture is checked once for each collection of its number, in table order.
        for (const Table::Row *collection : owners->second) {
            const std::string &state = images.cell(row, ImageColumn::State);
            if (state == "2" || state == "3")
                continue;
            const bool linked = !number.empty() && number.front() == '8';
            const bool found = linked ? linkedFileExists(files, (*collection)[CollectionColumn::Folder],
                                                         images.cell(row, ImageColumn::FileName))
                                      : stored.exists(images.cell(row, ImageColumn::Id));
            if (const char *next = markedState(state, found)) {
                images.setCell(row, ImageColumn::State, next);
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace tolvan
