#pragma once

#include "core/table.h"

#include <string>

namespace tolvan {

// The rotation list (the hidden grid StringGrid3): the ids of all pictures in
// state "1", in images-table order. Like the grid it always keeps one row; when no
// picture is in state "1" that row holds nothing to choose, which pictureCount()
// tells apart from a list of one picture.
class RotationList {
public:
    RotationList() : grid_(1) {}

    // Imagelist: rebuilds the list from the images table; returns the number of ids.
    int Imagelist(const Table &images);

    // The one-column grid as it stands (at least one row).
    const Table &grid() const { return grid_; }
    // Row count N of the grid.
    int rowCount() const { return grid_.rowCount(); }
    // Number of ids written by the last rebuild; 0 means there is nothing to choose.
    int pictureCount() const { return pictures_; }
    const std::string &id(int row) const { return grid_.cell(row, 0); }

private:
    Table grid_;
    int pictures_ = 0;
};

} // namespace tolvan
