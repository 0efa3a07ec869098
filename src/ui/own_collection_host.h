#pragma once

#include <string>

namespace tolvan {

class AppContext;

// What the own-collection dialog needs of the "Collecties" page: the program's data (its
// saves announce their changes there), the current collection and picture, and the
// refreshes its save runs.
class OwnCollectionHost {
public:
    virtual ~OwnCollectionHost() = default;

    virtual AppContext &context() = 0;
    // The current collection: a row of ctx.collections.
    virtual int currentCollectionRow() const = 0;
    // Makes `row` the collection list's current row; runs StringGrid1Click when it changes.
    virtual void setCurrentCollectionRow(int row) = 0;
    // Image id of the picture list's current row; empty when the list is empty.
    virtual std::string currentPictureId() const = 0;
    // Writes `title` into the picture list's current row.
    virtual void setCurrentPictureTitle(const std::string &title) = 0;
    // Fills the picture list for the current collection.
    virtual void Grid2refresh() = 0;
    // Preview of a picture; false when its file is missing (the save then stops).
    virtual bool Thumb(const std::string &imageId) = 0;
    virtual void Thumbinfo(const std::string &imageId) = 0;
};

} // namespace tolvan
