#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tolvan {

// An ordered table of text cells, every row with the same number of columns.
// A table always has at least one row; an empty table is one row of empty cells.
// Cells are bytes, kept exactly as read.
class Table {
public:
    using Row = std::vector<std::string>;

    explicit Table(int columns) : columns_(columns) { rows_.assign(1, Row(static_cast<std::size_t>(columns))); }

    int columnCount() const { return columns_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }

    // Sets the row count; new rows are empty, at least one row always stays.
    void setRowCount(int count)
    {
        rows_.resize(static_cast<std::size_t>(count < 1 ? 1 : count), Row(static_cast<std::size_t>(columns_)));
    }

    const std::string &cell(int row, int column) const { return rows_[index(row)][index(column)]; }
    void setCell(int row, int column, std::string value) { rows_[index(row)][index(column)] = std::move(value); }

    const Row &row(int row) const { return rows_[index(row)]; }
    Row &row(int row) { return rows_[index(row)]; }
    const std::vector<Row> &rows() const { return rows_; }

    void insertRow(int before, Row row)
    {
        row.resize(static_cast<std::size_t>(columns_));
        rows_.insert(rows_.begin() + before, std::move(row));
    }
    void removeRow(int row)
    {
        rows_.erase(rows_.begin() + row);
        if (rows_.empty())
            rows_.assign(1, Row(static_cast<std::size_t>(columns_)));
    }
    void clear() { rows_.assign(1, Row(static_cast<std::size_t>(columns_))); }
    // Replaces every row at once; each row gets the table's columns, and an empty list
    // leaves one row of empty cells.
    void assignRows(std::vector<Row> rows)
    {
        rows_ = std::move(rows);
        for (Row &row : rows_)
            row.resize(static_cast<std::size_t>(columns_));
        if (rows_.empty())
            clear();
    }

    bool operator==(const Table &) const = default;

private:
    static std::size_t index(int i) { return static_cast<std::size_t>(i); }

    int columns_;
    std::vector<Row> rows_;
};

// Column meanings of the collections table.
namespace CollectionColumn {
inline constexpr int Active = 0;
inline constexpr int Number = 1;
inline constexpr int Name = 2;
inline constexpr int Folder = 3;
inline constexpr int Count = 5;
inline constexpr int Stored = 4; // columns written to the file
} // namespace CollectionColumn

// Column meanings of the images table.
namespace ImageColumn {
inline constexpr int Id = 0;
inline constexpr int Collection = 1;
inline constexpr int Title = 2;
inline constexpr int Source = 3;
inline constexpr int FileName = 4;
inline constexpr int State = 5;
inline constexpr int Count = 6;
} // namespace ImageColumn

inline Table makeCollectionsTable() { return Table(CollectionColumn::Count); }
inline Table makeImagesTable() { return Table(ImageColumn::Count); }

} // namespace tolvan
