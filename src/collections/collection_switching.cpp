/*
 * Keeps collection flags and picture state codes in step. "0" and "1" are a picture's off and on
 * states under a switched-on collection, "2" and "3" the same under a switched-off one, so
 * switching a collection shifts each picture by two and keeps its own choice. Neither click leaves
 * no picture in state "1".
 */
#include "collections/collection_switching.h"

#include <unordered_set>

namespace tolvan {

namespace {

// Pictures in state "1" whose collection is switched on (flag "1").
int switchedOnPicturesOfActiveCollections(const Table &collections, const Table &images)
{
    std::unordered_set<std::string> active;
    for (const auto &row : collections.rows())
        if (row[CollectionColumn::Active] == "1")
            active.insert(row[CollectionColumn::Number]);
    int count = 0;
    for (const auto &row : images.rows())
        if (row[ImageColumn::State] == "1" && active.count(row[ImageColumn::Collection]))
            ++count;
    return count;
}

} // namespace

FlagClick clickCollectionFlag(Table &collections, int row, Table &images)
{
    if (row < 0 || row >= collections.rowCount() || collections.cell(row, CollectionColumn::Name).empty())
        return FlagClick::Unchanged;
    const std::string number = collections.cell(row, CollectionColumn::Number);
    // Any flag other than "0", not only "1", takes the switch-off path.
    if (collections.cell(row, CollectionColumn::Active) == "0") {
        collections.setCell(row, CollectionColumn::Active, "1");
        CascadeCollectionState(images, number, 1);
        return FlagClick::SwitchedOn;
    }
    // The flag is cleared first so the count below leaves this collection out; e.g. when it alone
    // holds pictures in state "1" the count is 0, the flag is put back and no picture state
    // changes.
    collections.setCell(row, CollectionColumn::Active, "0");
    if (switchedOnPicturesOfActiveCollections(collections, images) == 0) {
        collections.setCell(row, CollectionColumn::Active, "1");
        return FlagClick::KeptOn;
    }
    CascadeCollectionState(images, number, 0);
    return FlagClick::SwitchedOff;
}

void CascadeCollectionState(Table &images, const std::string &number, int direction)
{
    for (int row = 0; row < images.rowCount(); ++row) {
        if (images.cell(row, ImageColumn::Collection) != number)
            continue;
        const std::string &state = images.cell(row, ImageColumn::State);
        // Other direction values change nothing.
        if (direction == 0) {
            if (state == "0")
                images.setCell(row, ImageColumn::State, "2");
            else if (state == "1")
                images.setCell(row, ImageColumn::State, "3");
        } else if (direction == 1) {
            if (state == "2")
                images.setCell(row, ImageColumn::State, "0");
            else if (state == "3")
                images.setCell(row, ImageColumn::State, "1");
        }
    }
}

int countSwitchedOnPictures(const Table &images)
{
    int count = 0;
    for (const auto &row : images.rows())
        if (row[ImageColumn::State] == "1")
            ++count;
    return count;
}

std::string clickedPictureState(const std::string &state, int switchedOn)
{
    if (state == "0")
        return "1";
    // With switchedOn 1 the click keeps "1": the last switched-on picture cannot be turned off.
    if (state == "1")
        return switchedOn >= 2 ? "0" : "1";
    if (state == "2")
        return "3";
    if (state == "3")
        return "2";
    return state;
}

void setPictureState(Table &images, const std::string &id, const std::string &state)
{
    // Every row with the id is changed, not only the first.
    for (int row = 0; row < images.rowCount(); ++row)
        if (images.cell(row, ImageColumn::Id) == id)
            images.setCell(row, ImageColumn::State, state);
}

} // namespace tolvan
