/*
 * Swaps whole rows of a table, either by index or by finding two picture ids in the images table;
 * a missing row or id leaves the table unchanged.
 */
#include "collections/row_moves.h"

#include <utility>

namespace tolvan {

namespace {

int firstRowWithId(const Table &images, const std::string &id)
{
    for (int row = 0; row < images.rowCount(); ++row)
        if (images.cell(row, ImageColumn::Id) == id)
            return row;
    // -1 marks an id that no row holds.
    return -1;
}

} // namespace

bool exchangeRows(Table &table, int row, int other)
{
    if (row < 0 || other < 0 || row >= table.rowCount() || other >= table.rowCount())
        return false;
    // A row exchanged with itself changes nothing but still counts as success, so the same id
    // given twice returns true.
    if (row != other)
        std::swap(table.row(row), table.row(other));
    return true;
}

bool exchangePictureRows(Table &images, const std::string &id, const std::string &otherId)
{
    const int row = firstRowWithId(images, id);
    const int other = firstRowWithId(images, otherId);
    if (row < 0 || other < 0)
        return false;
    return exchangeRows(images, row, other);
}

} // namespace tolvan
