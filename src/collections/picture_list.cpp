/*
 * Reads and edits the images table by picture id or collection number: copying one collection's
 * rows into a new table, rewriting titles and sources, removing one row by id, and dropping every
 * row whose id carries a linked collection's number; apart from the copy, the table passed in is
 * changed in place.
 */
#include "collections/picture_list.h"

#include "core/vector_state.h"
#include <utility>
#include <vector>

namespace tolvan {

Table picturesOfCollection(const Table &images, const std::string &number)
{
    clearUpperVectorState();
    std::vector<Table::Row> rows;
    // Reserving room for every row means the filtering loop never reallocates, even though most
    // rows are usually skipped.
    rows.reserve(images.rows().size());
    for (const auto &row : images.rows()) {
        if (row[ImageColumn::Collection] == number)
            rows.push_back(row);
    }
    Table pictures(images.columnCount());
    pictures.assignRows(std::move(rows));
    return pictures;
}

void setPictureInformation(Table &images, const std::string &id, const std::string &title,
                           const std::optional<std::string> &source)
{
    // Every matching row is rewritten, not just the first, so rows that share an id stay alike.
    for (int row = 0; row < images.rowCount(); ++row) {
        if (images.cell(row, ImageColumn::Id) != id)
            continue;
        images.setCell(row, ImageColumn::Title, title);
        if (source)
            images.setCell(row, ImageColumn::Source, *source);
    }
}

bool removeFirstPictureRow(Table &images, const std::string &id)
{
    // The search stops at the first match, so a later row with the same id stays in the table.
    for (int row = 0; row < images.rowCount(); ++row) {
        if (images.cell(row, ImageColumn::Id) == id) {
            images.removeRow(row);
            return true;
        }
    }
    return false;
}

void removePicturesOfLinkedCollection(Table &images, const std::string &number)
{
    std::vector<Table::Row> kept;
    kept.reserve(images.rows().size());
    bool removed = false;
    for (const auto &row : images.rows()) {
        const std::string &id = row[ImageColumn::Id];
        // Ids shorter than nine characters cannot hold a number there and are kept; compare(6, 3,
        // number) matches only when characters 7 to 9 equal the whole number, so "2401318020001"
        // is removed for "802".
        if (id.size() >= 9 && id.compare(6, 3, number) == 0)
            removed = true;
        else
            kept.push_back(row);
    }
    // When nothing matched, the table is left exactly as it was instead of being rebuilt.
    if (!removed)
        return;
    // The table is emptied and sized to the kept rows, which are then moved in one by one, keeping
    // their order.
    images.clear();
    images.setRowCount(static_cast<int>(kept.size()));
    for (std::size_t i = 0; i < kept.size(); ++i)
        images.row(static_cast<int>(i)) = std::move(kept[i]);
}

} // namespace tolvan
