/*
 * Reads and writes the two semicolon-separated table files. Loading splits each non-empty line
 * into fields: the collections table is filled row by row, and the images rows are built apart and
 * then replace the table. Saving writes each table's stored columns to a backup file, and only
 * after both backups are flushed to disk moves them over the table files.
 */
#include "core/table_files.h"

#include "core/atomic_file.h"
#include "core/bounded_file.h"
#include "core/text_lines.h"
#include "core/vector_state.h"

#include <algorithm>
#include <string_view>

namespace tolvan {

namespace {

// Fields up to the next ";" or the end of the line; a field that starts beyond the
// end is empty; characters after the last wanted field are ignored.
Table::Row splitFields(std::string_view line, int count)
{
    Table::Row fields(static_cast<std::size_t>(count));
    std::size_t start = 0;
    for (auto &field : fields) {
        // A line shorter than the count leaves the rest empty: "a;b" with count 4 gives "a", "b",
        // "", "".
        if (start > line.size())
            break;
        auto end = line.find(';', start);
        if (end == std::string_view::npos)
            end = line.size();
        field.assign(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

void fillRow(Table &table, int row, Table::Row fields)
{
    // Setting the count to row + 1 makes the first line read cut the table to one row, so a file
    // with lines leaves exactly the lines read.
    table.setRowCount(row + 1);
    for (int column = 0; column < static_cast<int>(fields.size()); ++column)
        table.setCell(row, column, std::move(fields[static_cast<std::size_t>(column)]));
}

// The rows of an images table file, each with every column.
std::vector<Table::Row> imageRows(std::string_view bytes)
{
    std::vector<Table::Row> rows;
    rows.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::string extended;
    forEachLine(bytes, [&](std::string_view line) {
        if (line.empty() || line == ";;;")
            return;
        // A line without a trailing ";" gets ";;1;" appended: "5;2;T;S;f.jpg" becomes
        // "5;2;T;S;f.jpg;;1;", whose sixth field, the state, is empty and is set to "1" below.
        if (line.back() != ';') {
            extended.assign(line).append(";;1;");
            line = extended;
        }
        Table::Row fields = splitFields(line, ImageColumn::Count);
        if (fields[ImageColumn::State].empty())
            fields[ImageColumn::State] = "1";
        rows.push_back(std::move(fields));
    });
    return rows;
}

} // namespace

void loadTables(const ProgramFolder &folder, Table &collections, Table &images)
{
    // Loading passes over large tables, so the upper vector state is cleared first.
    clearUpperVectorState();
    if (const auto bytes = readBoundedFile(folder.path(FileName::Collections), FileCap::Table)) {
        int row = 0;
        forEachLine(*bytes, [&](std::string_view line) {
            if (line.empty() || line == ";;")
                return;
            fillRow(collections, row, splitFields(line, CollectionColumn::Stored));
            ++row;
        });
    }

    images.setRowCount(1);
    if (const auto bytes = readBoundedFile(folder.path(FileName::Images), FileCap::Table)) {
        // Every row read sets all columns: the rows read replace the table's rows.
        std::vector<Table::Row> rows = imageRows(*bytes);
        if (!rows.empty())
            images.assignRows(std::move(rows));
    }
}

std::string tableFileText(const Table &table, int storedColumns)
{
    std::string text;
    // Every row is written, so an empty table still gives one line of separators, e.g. ";;;;\r\n"
    // for four stored columns.
    for (const auto &row : table.rows()) {
        for (int column = 0; column < storedColumns; ++column) {
            text += row[static_cast<std::size_t>(column)];
            text += ';';
        }
        text += "\r\n";
    }
    return text;
}

void saveTables(const ProgramFolder &folder, const Table &collections, const Table &images)
{
    const std::string collectionsBackup = folder.path(FileName::CollectionsBackup);
    const std::string imagesBackup = folder.path(FileName::ImagesBackup);
    writeDurably(collectionsBackup, tableFileText(collections, CollectionColumn::Stored));
    writeDurably(imagesBackup, tableFileText(images, ImageColumn::Count));
    replaceWith(collectionsBackup, folder.path(FileName::Collections));
    replaceWith(imagesBackup, folder.path(FileName::Images));
}

} // namespace tolvan
