#include "core/table_files.h"

#include "core/atomic_file.h"
#include "core/text_lines.h"

#include <string_view>

namespace tolvan {

namespace {

// Fields up to the next ";" or the end of the line; a field that starts beyond the
// end is empty; characters after the last wanted field are ignored.
std::vector<std::string> splitFields(const std::string &line, int count)
{
    std::vector<std::string> fields(static_cast<std::size_t>(count));
    std::size_t start = 0;
    for (auto &field : fields) {
        if (start > line.size())
            break;
        auto end = line.find(';', start);
        if (end == std::string::npos)
            end = line.size();
        field = line.substr(start, end - start);
        start = end + 1;
    }
    return fields;
}

void fillRow(Table &table, int row, std::vector<std::string> fields)
{
    table.setRowCount(row + 1);
    for (int column = 0; column < static_cast<int>(fields.size()); ++column)
        table.setCell(row, column, std::move(fields[static_cast<std::size_t>(column)]));
}

} // namespace

void loadTables(const ProgramFolder &folder, Table &collections, Table &images)
{
    if (const auto bytes = readWholeFile(folder.path(FileName::Collections))) {
        int row = 0;
        for (const auto &line : splitLines(*bytes)) {
            if (line.empty() || line == ";;")
                continue;
            fillRow(collections, row, splitFields(line, CollectionColumn::Stored));
            ++row;
        }
    }

    images.setRowCount(1);
    if (const auto bytes = readWholeFile(folder.path(FileName::Images))) {
        int row = 0;
        for (auto line : splitLines(*bytes)) {
            if (line.empty() || line == ";;;")
                continue;
            if (line.back() != ';')
                line += ";;1;";
            auto fields = splitFields(line, ImageColumn::Count);
            if (fields[ImageColumn::State].empty())
                fields[ImageColumn::State] = "1";
            fillRow(images, row, std::move(fields));
            ++row;
        }
    }
}

std::string tableFileText(const Table &table, int storedColumns)
{
    std::string text;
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
