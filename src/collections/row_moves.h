#pragma once

#include "core/table.h"

#include <string>

namespace tolvan {

// Exchanges every column of rows `row` and `other`; false (nothing changed) when either
// is outside the table.
bool exchangeRows(Table &table, int row, int other);

// Exchanges the rows of the pictures `id` and `otherId` in the images table (the first
// row of each id): the row that held one receives the other's six values. False, and
// the table unchanged, when either id is not found.
bool exchangePictureRows(Table &images, const std::string &id, const std::string &otherId);

} // namespace tolvan
