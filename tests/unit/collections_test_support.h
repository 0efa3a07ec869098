#pragma once

#include "core/table.h"

#include <string>
#include <vector>

namespace tolvan::testing_support {

// A table holding exactly `rows` (one empty row when none are given).
inline Table tableOf(int columns, const std::vector<Table::Row> &rows)
{
    Table table(columns);
    table.setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Table::Row row = rows[i];
        row.resize(static_cast<std::size_t>(columns));
        table.row(static_cast<int>(i)) = row;
    }
    return table;
}

inline Table collectionsOf(const std::vector<Table::Row> &rows) { return tableOf(CollectionColumn::Count, rows); }
inline Table imagesOf(const std::vector<Table::Row> &rows) { return tableOf(ImageColumn::Count, rows); }

// One column of every row.
inline std::vector<std::string> columnOf(const Table &table, int column)
{
    std::vector<std::string> values;
    for (const auto &row : table.rows())
        values.push_back(row[static_cast<std::size_t>(column)]);
    return values;
}

} // namespace tolvan::testing_support
