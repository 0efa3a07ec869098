#include "wallpaper/rotation_list.h"

#include "core/vector_state.h"

#include <vector>

namespace tolvan {

int RotationList::Imagelist(const Table &images)
{
    clearUpperVectorState();
    std::vector<Table::Row> ids;
    ids.reserve(images.rows().size());
    for (const Table::Row &row : images.rows()) {
        if (row[ImageColumn::State] == "1")
            ids.push_back(Table::Row{row[ImageColumn::Id]});
    }
    pictures_ = static_cast<int>(ids.size());
    // With nothing to choose the grid keeps its one row as it stood.
    if (ids.empty())
        grid_.setRowCount(1);
    else
        grid_.assignRows(std::move(ids));
    return pictures_;
}

} // namespace tolvan
