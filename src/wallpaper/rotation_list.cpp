#include "wallpaper/rotation_list.h"

namespace tolvan {

int RotationList::Imagelist(const Table &images)
{
    grid_.setRowCount(1);
    pictures_ = 0;
    for (const Table::Row &row : images.rows()) {
        if (row[ImageColumn::State] != "1")
            continue;
        grid_.setRowCount(pictures_ + 1);
        grid_.setCell(pictures_, 0, row[ImageColumn::Id]);
        ++pictures_;
    }
    return pictures_;
}

} // namespace tolvan
